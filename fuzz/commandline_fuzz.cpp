// The program's command line (ParseCommandLineArgs, main/frame/core).
//
// Input: the arguments, each ended by a 0 byte (an empty one too); the
// project extension is ".qxl".
//
// Contracts: -DEBUG and -0 are recognised in any letter case and nothing else
// sets them; the project and the link text are arguments as given (a project
// pending exactly when one was taken); the port is 500 or the value of a
// decimal argument.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/core/CommandLine.h"
#include "support/Contract.h"
#include "support/FuzzInput.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

void Run(const uint8_t* data, size_t size) {
  fuzz::FuzzInput in(data, size);
  std::vector<AnsiString> args;
  while (!in.Empty()) args.push_back(in.TextToZero());
  const TCommandLine cl = ParseCommandLineArgs(args, ".qxl");

  const auto given = [&args](const std::string& s) {
    return std::find(args.begin(), args.end(), s) != args.end();
  };
  const auto option = [&args](const char* name) {
    return std::any_of(args.begin(), args.end(), [name](const AnsiString& a) { return Upper(a) == name; });
  };
  if (cl.DebugMode != option("-DEBUG")) fuzz::Fail("-DEBUG misread", "");
  if (cl.AutoMode != given("-0")) fuzz::Fail("-0 misread", "");
  if (cl.ProjectPending != !cl.ProjectToOpen.empty() || (cl.ProjectPending && !given(cl.ProjectToOpen)))
    fuzz::Fail("the project is not an argument as given", cl.ProjectToOpen);
  if (cl.AutoLinkTextGiven != !cl.AutoLinkText.empty() || (cl.AutoLinkTextGiven && !given(cl.AutoLinkText)))
    fuzz::Fail("the link text is not an argument as given", cl.AutoLinkText);
  if (!cl.AutoMode && (cl.AutoLinkTextGiven || cl.AutoLinkPort != 500))
    fuzz::Fail("link settings taken without -0", "");
  if (cl.AutoLinkPort != 500 && std::none_of(args.begin(), args.end(), [&cl](const AnsiString& a) {
        char* end = nullptr;
        return !a.empty() && std::strtol(a.c_str(), &end, 10) == cl.AutoLinkPort && *end == '\0';
      }))
    fuzz::Fail("the port is no argument's number", std::to_string(cl.AutoLinkPort));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunInput(data, size, Run);
}
