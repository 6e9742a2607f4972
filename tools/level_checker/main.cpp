// main.cpp -- zorb-level FILE...: shows each level file as the game loads it and says whether it can be
// played. Exit status: 0 when every file is playable, 1 when one is not, 2 when one cannot be read (or
// the report cannot be written).
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/guarded_main.h"
#include "level_check.h"
#include "platform/files.h"

namespace {

constexpr const char* kUsage =
    "usage: zorb-level [--] FILE...\n"
    "       zorb-level --help | --version\n"
    "For each level file: its 15 rows as the game loads them, the key's and the star's top-left\n"
    "pixel (key X Y, star X Y, or none), then one line per finding, error: or warning:.\n"
    "Exit status 0 when every file is playable, 1 when one is not, 2 when one cannot be read.\n";

std::string Describe(const std::string& path, const level_check::Report& report) {
  std::string text = path + "\n";
  for (const std::string& row : report.rows) text += row + "\n";
  text +=
      report.hasKey ? "key " + std::to_string(report.keyX) + " " + std::to_string(report.keyY) + "\n" : "key none\n";
  text += report.hasStar ? "star " + std::to_string(report.starX) + " " + std::to_string(report.starY) + "\n"
                         : "star none\n";
  for (const std::string& finding : report.findings) text += finding + "\n";
  return text;
}

int Run(int argc, char** argv) {
  std::vector<std::string> paths;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (command_line::AnswerInfoOption("zorb-level", arg, kUsage)) return 0;
      return command_line::UsageError("zorb-level", "unknown option " + arg, kUsage);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) return command_line::UsageError("zorb-level", "no level file given", kUsage);
  files::Output out("zorb-level");
  out.Open("-");
  int status = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    level_check::Report report;
    std::string why;
    if (i > 0) out.Write("\n");
    if (!level_check::Check(path, report, why)) {
      out.Flush();  // the message lands after the reports before it
      std::fprintf(stderr, "zorb-level: %s: %s\n", path.c_str(), why.c_str());
      status = 2;
      continue;
    }
    out.Write(Describe(path, report));
    if (!report.Playable() && status == 0) status = 1;
  }
  // A report that did not reach its reader is no report.
  return out.Close() ? status : 2;
}

}  // namespace

int main(int argc, char** argv) { return GuardedMain("zorb-level", Run, argc, argv); }
