// main.cpp -- zorb-level FILE|CODE...: shows each level file or level code as the game loads it and says
// whether it can be played; zorb-level --link FILE... prints each level's code; zorb-level --generate
// SEED[:D] and --daily DATE print a generated maze's level file (with --link its code). Exit status: 0
// when every level is playable (with --link: when every code is printed), 1 when one is not, 2 when one
// cannot be read or made (or the report cannot be written).
#include <string>
#include <vector>

#include "app/code_arguments.h"
#include "app/command_line.h"
#include "app/guarded_main.h"
#include "level_check/level_check.h"
#include "links/level_code.h"
#include "maze_gen/maze_names.h"
#include "platform/files.h"
#include "platform/level_cells.h"
#include "platform/messages.h"
#include "platform/recording.h"

namespace {

constexpr const char* kUsage =
    "usage: zorb-level [--] FILE|CODE...\n"
    "       zorb-level --link [--] FILE|CODE...\n"
    "       zorb-level --generate SEED[:DIFFICULTY] [--link]\n"
    "       zorb-level --daily YYYY-MM-DD [--link]\n"
    "       zorb-level --help | --version\n"
    "For each level file, level code or link to a level (https://...#level=CODE): its 15 rows as the\n"
    "game loads them, the key's and the star's top-left pixel (key X Y, star X Y, or none), then one\n"
    "line per finding, error: or warning:.\n"
    "Exit status 0 when every level is playable, 1 when one is not, 2 when one cannot be read.\n"
    "  --link   print each level's code instead, one a line, for a link to the page (PAGE#level=CODE)\n"
    "           or zorb --level CODE; a file's code holds its level as the game reads it (exit status\n"
    "           0, or 2 when one cannot be read)\n"
    "  --generate SEED[:DIFFICULTY]  print the level file of the maze of this seed (0 to 999999) and\n"
    "           difficulty (1 to 5, default 3), the one zorb --level maze:SEED:DIFFICULTY plays\n"
    "  --daily YYYY-MM-DD  print the level file of that UTC date's maze, the one zorb --level daily plays\n"
    "           on that day\n"
    "A maze can be checked as any level too: zorb-level maze:SEED:DIFFICULTY or daily:YYYY-MM-DD.\n";

std::string Describe(const std::string& name, const level_check::Report& report) {
  std::string text = name + "\n";
  for (const std::string& row : report.rows) text += row + "\n";
  text +=
      report.hasKey ? "key " + std::to_string(report.keyX) + " " + std::to_string(report.keyY) + "\n" : "key none\n";
  text += report.hasStar ? "star " + std::to_string(report.starX) + " " + std::to_string(report.starY) + "\n"
                         : "star none\n";
  for (const level_check::Finding& finding : report.findings) text += finding.text + "\n";
  return text;
}

// A file is checked as it is; a code or a maze as the file of its cells, as the game would save it.
bool CheckArgument(const std::string& argument, level_check::Report& report, std::string& why) {
  if (!code_arguments::IsCode(argument) && !code_arguments::IsMazeWord(argument)) {
    return level_check::CheckFile(argument, report, why);
  }
  std::string cells, name;
  std::vector<std::string> notes;
  if (!code_arguments::ReadLevel(argument, cells, name, notes, why)) return false;
  report = level_check::CheckLevel(level_cells::LevelFileBytes(cells));
  return true;
}

// --generate SEED[:D] or --daily DATE: the maze's level file, or its code.
int PrintMaze(const std::string& option, const std::string& value, bool link) {
  maze_gen::NamedMaze maze;
  std::string why;
  const std::string word = (option == "--daily" ? "daily:" : "maze:") + value;
  if (!maze_gen::MakeNamedMaze(word, 0, 0, maze, why)) {
    messages::Say(option + " " + kit::QuotedWord(value) + ": " + why);
    return 2;
  }
  files::Output out;
  out.Open("-");
  out.Write(link ? links::LevelCode(maze.cells) + "\n" : level_cells::LevelFileBytes(maze.cells));
  return out.Close() ? 0 : 2;
}

int Run(int argc, char** argv) {
  std::vector<std::string> arguments;
  bool optionsEnded = false, link = false;
  std::string mazeOption, mazeValue;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--link") {
      link = true;
    } else if (!optionsEnded && (arg == "--generate" || arg == "--daily")) {
      if (i + 1 == argc) {
        return command_line::UsageError(arg + (arg == "--daily" ? " wants a DATE" : " wants a SEED"), kUsage);
      }
      if (!mazeOption.empty()) return command_line::UsageError("one maze at a time", kUsage);
      mazeOption = arg;
      mazeValue = argv[++i];
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (int status = 0; command_line::AnswerInfoOption(arg, kUsage, status)) return status;
      return command_line::UsageError("unknown option " + arg, kUsage);
    } else {
      arguments.push_back(arg);
    }
  }
  if (!mazeOption.empty()) {
    if (!arguments.empty()) return command_line::UsageError(mazeOption + " goes without FILE", kUsage);
    return PrintMaze(mazeOption, mazeValue, link);
  }
  if (arguments.empty()) return command_line::UsageError("no level file given", kUsage);
  files::Output out;
  out.Open("-");
  int status = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    level_check::Report report;
    std::string why;
    if (i > 0 && !link) out.Write("\n");
    if (!CheckArgument(argument, report, why)) {
      out.Flush();  // the message lands after the reports before it
      messages::Say(code_arguments::IsCode(argument) || code_arguments::IsMazeWord(argument) ? why
                                                                                             : argument + ": " + why);
      status = 2;
      continue;
    }
    out.Write(link ? links::LevelCode(report.Cells()) + "\n" : Describe(argument, report));
    if (!link && !report.Playable() && status == 0) status = 1;
  }
  // A report that did not reach its reader is no report.
  return out.Close() ? status : 2;
}

}  // namespace

int main(int argc, char** argv) { return GuardedMain("zorb-level", Run, argc, argv); }
