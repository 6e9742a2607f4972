// main.cpp -- zorb-level FILE...: shows each level file as the game loads it and says whether it can be
// played. Exit status: 0 when every file is playable, 1 when one is not, 2 when one cannot be read.
#include <cstdio>
#include <string>

#include "level_check.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: zorb-level FILE...\n"
                 "For each level file: its 15 rows as the game loads them, the key's and the star's top-left\n"
                 "pixel (key X Y, star X Y, or none), then one line per finding, error: or warning:.\n"
                 "Exit status 0 when every file is playable, 1 when one is not, 2 when one cannot be read.\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    level_check::Report report;
    std::string why;
    if (i > 1) std::printf("\n");
    if (!level_check::Check(argv[i], report, why)) {
      std::fflush(stdout);
      std::fprintf(stderr, "zorb-level: %s: %s\n", argv[i], why.c_str());
      status = 2;
      continue;
    }
    std::printf("%s\n", argv[i]);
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
