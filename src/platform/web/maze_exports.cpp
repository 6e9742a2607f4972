// maze_exports.cpp -- the function the page calls for a generated maze (maze_gen/maze_names.h): today's,
// a date's or a seed's. Linked into the page's game module, and into zorb-maze.js, the module that tests
// it under node.
//
//   zorb_maze(word) -> {"cells", "name", "word", "date", "seed", "difficulty", "version"} | {"error"}
//       word as zorb --level takes it: "daily" (today's, by the UTC date of the machine's clock),
//       "daily:2027-01-15", "maze" (a new seed), "maze:48213", "maze:48213:2". "cells" are the maze's 300
//       cells, "name" what the title calls it (for zorb_play(cells, name)), "word" the word that asks for
//       the same maze again (a day's: "daily:DATE", a seed's: "maze:SEED:DIFFICULTY", the seed a new maze
//       took included), "date" a day's maze's date ("" for a seed's), "seed" a seed's maze's seed.
// The answer is valid until the next call. The page asks the JSON through Module.zorbApi.maze(word)
// (web_exports.js).
#include <emscripten.h>

#include <string>

#include "maze_gen/maze_names.h"
#include "platform/web/web_json.h"

namespace {

std::string answer;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* zorb_maze(const char* word) {
  maze_gen::NamedMaze maze;
  std::string why;
  if (!maze_gen::MakeNamedMaze(word, maze_gen::TodayUtc(), maze_gen::NewSeed(), maze, why)) {
    answer = "{\"error\":" + web::Json(why) + "}";
  } else {
    answer = "{\"cells\":" + web::Json(maze.cells) + ",\"name\":" + web::Json(maze.name) +
             ",\"word\":" + web::Json(maze.word) + ",\"date\":" + web::Json(maze.date) +
             ",\"seed\":" + std::to_string(maze.seed) + ",\"difficulty\":" + std::to_string(maze.difficulty) +
             ",\"version\":" + std::to_string(maze.version) + "}";
  }
  return answer.c_str();
}
