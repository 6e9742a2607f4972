// main.cpp -- zorb-level FILE...: shows each level file as the game loads it and says whether it can be
// played. Exit status: 0 when every file is playable, 1 when one is not, 2 when one cannot be read (or
// the report cannot be written).
#include <cstdio>
#include <string>

#include "app/guarded_main.h"
#include "level_check.h"
#include "platform/files.h"

namespace {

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
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: zorb-level FILE...\n"
                 "For each level file: its 15 rows as the game loads them, the key's and the star's top-left\n"
                 "pixel (key X Y, star X Y, or none), then one line per finding, error: or warning:.\n"
                 "Exit status 0 when every file is playable, 1 when one is not, 2 when one cannot be read.\n");
    return 2;
  }
  files::Output out("zorb-level");
  out.Open("-");
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    level_check::Report report;
    std::string why;
    if (i > 1) out.Write("\n");
    if (!level_check::Check(argv[i], report, why)) {
      out.Flush();  // the message lands after the reports before it
      std::fprintf(stderr, "zorb-level: %s: %s\n", argv[i], why.c_str());
      status = 2;
      continue;
    }
    out.Write(Describe(argv[i], report));
    if (!report.Playable() && status == 0) status = 1;
  }
  // A report that did not reach its reader is no report.
  return out.Close() ? status : 2;
}

}  // namespace

int main(int argc, char** argv) { return GuardedMain("zorb-level", Run, argc, argv); }
