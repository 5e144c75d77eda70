#include "SeqCommandEnds.h"

#include <algorithm>
#include <cstdio>

#include "SeqSuccessTexts.h"

namespace sequences {

namespace {

// The writes a command is made of, which stop when it is stopped.
struct CommandWrites {
  const char* item;
  std::vector<std::string> commands;
};
// clang-format off
const CommandWrites kWrites[] = {
  {"ActionReadFileToReg", {"22", "23"}},  // the register file's blocks
  {"ActionReadFileToSys", {"17"}},        // the restore's register writes
  {"ActionSaveAsToPLC",   {"13", "08", "09"}},  // a download
  {"ActionOnLine",        {"13", "08", "09"}},  // the download 联机 may do
};
// What a command that nothing disturbed ends with.
struct DoneText {
  const char* item;
  const char* text;
};
const DoneText kDone[] = {
  {"ActionReadRegToFile", "备份完成!"},
  {"ActionReadFileToReg", "还原完成!"},
  {"ActionReadSysToFile", "备份完成!"},
  {"ActionReadFileToSys", "还原完成!"},
};
// clang-format on

std::string CommandOf(const std::string& body) { return body.substr(0, 2); }

}  // namespace

std::optional<Broken> StoppedWrites(const StepDone& step) {
  if (!step.stopped) return std::nullopt;
  const std::string item = step.Item();
  const auto writes = std::find_if(std::begin(kWrites), std::end(kWrites),
                                   [&item](const CommandWrites& w) { return item == w.item; });
  if (writes == std::end(kWrites)) return std::nullopt;
  const auto isWrite = [writes](const std::string& body) {
    return std::find(writes->commands.begin(), writes->commands.end(), CommandOf(body)) !=
           writes->commands.end();
  };
  const StopMoment& stop = *step.stopped;
  // The request out at the moment may reach the controller after it, once.
  const bool outArrived = std::any_of(step.received.begin(), step.received.end(), [&stop](const auto& r) {
    return r.atUs < stop.atUs && r.body == stop.out;
  });
  bool outMayCome = !stop.out.empty() && isWrite(stop.out) && !outArrived;
  int after = 0;
  std::string first;
  for (const peer::ReceivedRequest& r : step.received) {
    if (r.atUs < stop.atUs || !isWrite(r.body)) continue;
    if (stop.untilUs && r.atUs >= *stop.untilUs) continue;
    if (outMayCome && r.body == stop.out) {
      outMayCome = false;
      continue;
    }
    if (after++ == 0) {
      char late[32];
      std::snprintf(late, sizeof late, " %.0f ms after", double(r.atUs - stop.atUs) / 1000.0);
      first = r.body.substr(0, 14) + late;
    }
  }
  if (after == 0) return std::nullopt;
  return Broken{"stopped-writes",
                std::to_string(after) + " write(s) of " + item + " reached the controller after " +
                    (step.gaveUp ? "the No to 4303/4304" : "取消") + ", the first " + first};
}

std::optional<Broken> UndisturbedDone(const StepDone& step) {
  const std::string item = step.Item();
  const auto done =
      std::find_if(std::begin(kDone), std::end(kDone), [&item](const DoneText& d) { return item == d.item; });
  if (done == std::end(kDone) || !step.note.empty()) return std::nullopt;
  if (!step.fired.empty() || step.slow || step.declined || step.gaveUp || step.stopped) return std::nullopt;
  // A window closed or an undo chosen meanwhile is the user's doing too.
  if (!step.armed.empty()) return std::nullopt;
  // A command the user could not start (no link, a locked program) told why.
  if (step.received.empty()) return std::nullopt;
  if (step.shown.contains(QString::fromUtf8(done->text))) return std::nullopt;
  // A file the user chose that is no backup is the user's, not the link's.
  for (const QString& text : step.shown)
    if (text.contains(QString::fromUtf8("档案"))) return std::nullopt;
  std::string told;
  for (const QString& text : step.shown) told += " \"" + text.toStdString() + "\"";
  return Broken{"undisturbed-done",
                item + " met no fault and the user declined nothing, yet it did not end with \"" +
                    done->text + "\" (shown:" + (told.empty() ? " nothing" : told) + ")"};
}

}  // namespace sequences
