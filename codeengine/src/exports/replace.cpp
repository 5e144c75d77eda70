// Timer re-coding and reference replacement exports.
#include "replace/Replace.h"

#include <cstring>
#include <string_view>

#include "frame/CopyIn.h"
#include "frame/Workspace.h"
#include "quillcore/Quillcore18.h"

using namespace quillcore;

namespace {

// A string_view must not be built from a null pointer, so null becomes an empty text.
std::string_view Text(const char* text) {
  return text != nullptr ? std::string_view(text) : std::string_view();
}

// Report lines written one after another into the caller's buffer.
class LineReport : public ReplaceReport {
 public:
  // Ending the buffer at once leaves the caller an empty report when no line follows.
  explicit LineReport(char* out) : out_(out) {
    if (out_ != nullptr) out_[0] = '\0';
  }
  // AppendReplaceLine returns the new length, where the next line starts. Lines are counted even
  // without a buffer, so a caller may pass null to get just the count.
  void Refused(const char head[kReplaceHeadLength], int code) override {
    if (out_ != nullptr) length_ = AppendReplaceLine(out_, length_, head, code);
    ++lines_;
  }
  int lines() const { return lines_; }

 private:
  char* out_;
  int32_t length_ = 0;
  int lines_ = 0;
};

// A reference text in the line head of a refused pair, when it fits its seven columns.
void PutRefText(char* at, std::string_view text) {
  // No terminator is written, as the head is a row of fixed columns; a longer text leaves its
  // columns as ResetReplaceHead set them.
  if (text.size() <= 7) std::memcpy(at, text.data(), text.size());
}

}  // namespace

extern "C" {

bool GetChgTMRCode(uint16_t* code, int32_t words, int32_t start, int32_t count) {
  Workspace& ws = EngineWorkspace();
  words = ClampWords(words);
  LoadImage(ws.image, code, words);
  // The timers are re-coded in the working image, so a failure returns with the caller's code
  // untouched.
  if (!RecodeTimers(ws.image, words, start, count)) return false;
  WriteImageBack(ws.image, code, words);
  return true;
}

int32_t CheckReplaceRef(const NetNodeRow* rows, int32_t rowCount, const char* oldRef, const char* newRef,
                        int32_t length, char* report) {
  Workspace& ws = EngineWorkspace();
  LoadRows(ws.rows, rows, ClampRows(rowCount));
  LineReport lines(report);
  ReplaceRun run;
  // A refused pair ends the check before the rows are tried: the report gets one line, with the
  // old reference from column 0 and the new one from column 9, and the result is 1.
  if (const int code = CheckReplacePair(length, Text(oldRef), Text(newRef), run)) {
    char head[kReplaceHeadLength];
    ResetReplaceHead(head);
    PutRefText(head, Text(oldRef));
    PutRefText(head + 9, Text(newRef));
    lines.Refused(head, code);
    return lines.lines();
  }
  // This changes the working rows only. They are not copied back, which makes the call a trial run
  // of NetReplaceRef.
  ReplaceInRows(ws, run, &lines);
  return lines.lines();
}

int32_t NetReplaceRef(NetNodeRow* rows, int32_t rowCount, const char* oldRef, const char* newRef,
                      int32_t length) {
  Workspace& ws = EngineWorkspace();
  rowCount = ClampRows(rowCount);
  LoadRows(ws.rows, rows, rowCount);
  ReplaceRun run;
  // A refused pair returns 0, the same as a run that replaced nothing; CheckReplaceRef gives the
  // reason.
  if (CheckReplacePair(length, Text(oldRef), Text(newRef), run) != 0) return 0;
  const int replaced = ReplaceInRows(ws, run, nullptr);
  WriteRowsBack(ws.rows, rows, rowCount);
  return replaced;
}

}  // extern "C"
