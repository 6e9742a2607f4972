// main.cpp -- zorb-level FILE...: shows each level file as the game loads it and says whether it can be
// played. Exit status: 0 when every file is playable, 1 when one is not, 2 when one cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "level_check.h"

namespace {

constexpr const char* kUsage =
    "usage: zorb-level [--] FILE...\n"
    "       zorb-level --help | --version\n"
    "For each level file: its 15 rows as the game loads them, the key's and the star's top-left\n"
    "pixel (key X Y, star X Y, or none), then one line per finding, error: or warning:.\n"
    "Exit status 0 when every file is playable, 1 when one is not, 2 when one cannot be read.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (command_line::AnswerInfoOption("zorb-level", arg, kUsage)) return 0;
      return command_line::UsageError("zorb-level", "unknown option " + arg, kUsage);
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) return command_line::UsageError("zorb-level", "no level file given", kUsage);
  int status = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    level_check::Report report;
    std::string why;
    if (i > 0) std::printf("\n");
    if (!level_check::Check(file, report, why)) {
      std::fflush(stdout);
      std::fprintf(stderr, "zorb-level: %s: %s\n", file.c_str(), why.c_str());
      status = 2;
      continue;
    }
    std::printf("%s\n", file.c_str());
    for (const std::string& row : report.rows) std::printf("%s\n", row.c_str());
    if (report.hasKey) {
      std::printf("key %d %d\n", report.keyX, report.keyY);
    } else {
      std::printf("key none\n");
    }
    if (report.hasStar) {
      std::printf("star %d %d\n", report.starX, report.starY);
    } else {
      std::printf("star none\n");
    }
    for (const std::string& finding : report.findings) std::printf("%s\n", finding.c_str());
    if (!report.Playable() && status == 0) status = 1;
  }
  return status;
}
