#pragma once
// The element comments as the project file needs them: where an element's
// comment is kept, and the comment and description a file brings in. They
// work on the program model's comment list (by canonical reference) and its
// per-element marks; the model's own comment operations take their place once
// the model offers them.
#include "platform/AnsiString.h"

class TTvPLC;
struct TvDocInf;

namespace project_docs {

// The comment record of an element (its reference normalised first); null
// when it has none or the reference is invalid.
const TvDocInf* FindDoc(const TTvPLC& plc, const AnsiString& ref);
// True when the element's comment is kept in the program (its mark's bit 0
// clear); false for a reference that has no element cell.
bool IsDocInProgram(const TTvPLC& plc, const AnsiString& ref);
// Sets the comment of a comment kept in the project only; an empty comment
// with an empty description removes the record. False for an invalid reference.
bool SetDocText(TTvPLC& plc, const AnsiString& ref, const AnsiString& text);
// Sets the description; the record goes when comment and description are
// both empty. False for an invalid reference.
bool SetDocDescription(TTvPLC& plc, const AnsiString& ref, const AnsiString& description);

}  // namespace project_docs
