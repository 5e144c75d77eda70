#include "SeqCommandEnds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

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

// The commands that read a port's words and write back only those read.
const char* const kReadBeforeWrite[] = {"ActionSetupPort0", "ActionSetupPort1", "ActionSetupPort2",
                                        "ActionSetupPort3", "ActionSetupPort4", "ActionSetProtocol"};

std::string CommandOf(const std::string& body) { return body.substr(0, 2); }

// A register as the newer controllers' requests name it: its kind's
// character and its number.
using LinkRegister = std::pair<char, unsigned long>;

std::optional<unsigned long> HexAt(const std::string& body, size_t at, size_t digits) {
  if (body.size() < at + digits) return std::nullopt;
  const std::string text = body.substr(at, digits);
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  return std::stoul(text, nullptr, 16);
}

// The registers a "1501" read names: the first with its kind, the others as
// numbers of the same kind. Empty for a body that is no such read.
std::vector<LinkRegister> ReadRegisters(const std::string& body) {
  const std::optional<unsigned long> count = HexAt(body, 4, 2);
  if (body.rfind("1501", 0) != 0 || !count || *count == 0 || body.size() != 6 + 5 + 4 * (*count - 1))
    return {};
  const char kind = body[6];
  std::vector<LinkRegister> named;
  for (unsigned long i = 0; i < *count; ++i)
    if (const auto number = HexAt(body, i == 0 ? 7 : 11 + 4 * (i - 1), 4)) named.emplace_back(kind, *number);
  return named;
}

// The registers a "1701" write sets: a run from its first.
std::vector<LinkRegister> WrittenRegisters(const std::string& body) {
  const std::optional<unsigned long> count = HexAt(body, 4, 2);
  if (body.rfind("1701", 0) != 0 || !count || body.size() != 6 + 5 + 4 * *count) return {};
  const std::optional<unsigned long> first = HexAt(body, 7, 4);
  if (!first) return {};
  std::vector<LinkRegister> written;
  for (unsigned long i = 0; i < *count; ++i) written.emplace_back(body[6], *first + i);
  return written;
}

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

std::optional<Broken> UndisturbedDone(const StepDone& step, bool toldApart) {
  const std::string item = step.Item();
  const auto done =
      std::find_if(std::begin(kDone), std::end(kDone), [&item](const DoneText& d) { return item == d.item; });
  if (done == std::end(kDone) || !step.note.empty()) return std::nullopt;
  if (!step.fired.empty() || step.slow || step.declined || step.gaveUp || step.stopped) return std::nullopt;
  // A window closed or an undo chosen meanwhile is the user's doing too.
  if (!step.armed.empty()) return std::nullopt;
  // A command the user could not start (no link, a locked program) told why.
  if (step.received.empty()) return std::nullopt;
  if (step.shown.contains(QString::fromUtf8(done->text)) || toldApart) return std::nullopt;
  // A file the user chose that is no backup is the user's, not the link's.
  for (const QString& text : step.shown)
    if (text.contains(QString::fromUtf8("档案"))) return std::nullopt;
  std::string told;
  for (const QString& text : step.shown) told += " \"" + text.toStdString() + "\"";
  return Broken{"undisturbed-done",
                item + " met no fault and the user declined nothing, yet it did not end with \"" +
                    done->text + "\" (shown:" + (told.empty() ? " nothing" : told) + ")"};
}

std::optional<Broken> UnreadWritten(const StepDone& step) {
  const std::string item = step.Item();
  if (std::find(std::begin(kReadBeforeWrite), std::end(kReadBeforeWrite), item) == std::end(kReadBeforeWrite))
    return std::nullopt;
  // A read answered with the wrong echo gives nothing, though its answer
  // carries a digit: as many answers of that body are not counted.
  std::map<std::string, int> wrongEchoes;
  for (const peer::PeerFault& f : step.fired)
    if (f.kind == peer::FaultKind::WrongEcho) ++wrongEchoes[f.body];
  std::set<LinkRegister> read;
  for (const peer::ReceivedRequest& r : step.received) {
    if (r.digit == 0) {
      if (wrongEchoes[r.body] > 0) {
        --wrongEchoes[r.body];
        continue;
      }
      for (const LinkRegister& named : ReadRegisters(r.body)) read.insert(named);
    }
    for (const LinkRegister& w : WrittenRegisters(r.body))
      if (read.count(w) == 0)
        return Broken{"unread-written",
                      item + " wrote a word the controller had not given it to read: " + r.body};
  }
  return std::nullopt;
}

}  // namespace sequences
