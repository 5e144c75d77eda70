#pragma once
// What the invariants are told of a step: what it was, what it showed and
// answered, what the controller met and received during it; and what they
// name when one is broken.
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "peer/FaultPlan.h"

namespace sequences {

struct Broken {
  std::string invariant;  // a short name: "modified-mark", "link-idle" ...
  std::string detail;
};

// When the user stopped the step's command (取消, or No to 4303/4304 on its
// request), on CLOCK_MONOTONIC in microseconds, and the body of the request
// the link had out then ("" for none). A question the user answered Yes to
// afterwards (联机's "存入PLC?" after a 取消 of its reading) starts writing the
// user asked for anew: the stop reaches up to that answer only.
struct StopMoment {
  int64_t atUs = 0;
  std::string out;
  std::optional<int64_t> untilUs;
};

// What a step did, as the invariants need it.
struct StepDone {
  std::string name;
  std::vector<std::string> words;
  std::string note;                          // what the step told of itself ("disabled" ...; "" when it ran)
  std::string armed;                         // the armed actions that ran during it, for the log
  bool reloads = false;                      // it may open, make, read or restore a project
  bool userClosed = false;                   // an armed 关闭专案 or main-window close came in it
  bool edits = false;                        // it edits the program (its change is the one undo takes back)
  bool undoes = false;                       // it is an undo
  QStringList shown;                         // the boxes it showed
  std::vector<int64_t> closedAtUs;           // when each was closed (CLOCK_MONOTONIC)
  QStringList labelled;                      // what its progress windows' labels showed
  QList<QMessageBox::StandardButton> picks;  // the button each got
  QList<bool> overInput;                     // each stood over a dialog the user fills in
  QList<int> filledBefore;                   // dialogs filled in and confirmed before each
  bool gaveUp = false;                       // a 4303/4304 was answered No
  bool declined = false;                     // a dialog cancelled, a question answered No, a 取消
  std::optional<StopMoment> stopped;
  std::vector<std::string> typedWords;  // every word typed into its dialogs
  QStringList files;                    // every file its file dialogs chose, in order
  std::vector<peer::PeerFault> fired;
  bool slow = false;  // the controller was slow the whole step
  // Requests answered after a refusal had met their command (copies sent again).
  std::vector<peer::AnsweredRequest> answered;
  // Every request the controller received in the step, with its time.
  std::vector<peer::ReceivedRequest> received;

  // The menu item it chose ("" for a step of another kind).
  std::string Item() const { return name == "Menu" && !words.empty() ? words[0] : std::string(); }
};

// What each unit holds, network by network (row count, code length, code and
// comment), by unit name.
using UnitPrints = std::map<std::string, std::vector<std::vector<uint8_t>>>;
UnitPrints PrintUnits();
// A network's print is that of a placeholder: no code, no comment.
bool IsPlaceholderPrint(const std::vector<uint8_t>& print);

}  // namespace sequences
