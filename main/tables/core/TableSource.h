#pragma once
// A table's two forms side by side: the editor's form (Source) built from the
// PLC words (Data) when a table is made without its editor, and the PLC words
// that an editor's form stands for, to compare them with the PLC.
#include <cstdint>
#include <vector>

class TTableInf;

// Builds Source from the Data words: a text table's bytes up to the first 0
// as one text; a general communication table's word 0, then the high and the
// low byte of word 1 as decimal texts and the low bytes of the words from
// word 3 on (as many as word 2 says) as one "%d," text, the form the message
// text has; every other kind the words unchanged.
void BuildSourceFromData(TTableInf& table);

// The PLC words the table's Source stands for, from the start register on:
// text tables the words packed from the text (Data); register tables one word per 16-bit
// entry and two per 32-bit entry; general communication tables the head and
// message words of Data (3 + n); the other kinds the stored words. Empty for
// a Source (or a general table's Data) that doesn't hold its kind's form.
std::vector<uint16_t> SourceWords(const TTableInf& table);
