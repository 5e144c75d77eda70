#pragma once
// How a command ends, against what met it:
// - stopped: after the user's 取消, or a No to 4303/4304 on the command's
//   request, the controller receives no write of the command beyond the one
//   the link had out at that moment (received after it; a copy sent again is
//   one more write). The times are the controller's (CLOCK_MONOTONIC, its
//   `requests` command) against the moment the tester clicked;
// - undisturbed: a command whose requests met no fault, and whose user
//   declined nothing, ends done: its success text shown; unless the link's
//   own verification found the controller's program apart from the project
//   (told: "...请重新联机") and took the link down under it, where the two
//   truly differ (toldApart);
// - unread: 通讯参数 and 通讯协议 write only words the controller gave them
//   to read before (a word whose read was refused, unanswered, dropped or
//   answered with a wrong echo stays as the controller has it).
#include <optional>

#include "SeqStepDone.h"

namespace sequences {

std::optional<Broken> StoppedWrites(const StepDone& step);
std::optional<Broken> UndisturbedDone(const StepDone& step, bool toldApart);
std::optional<Broken> UnreadWritten(const StepDone& step);

}  // namespace sequences
