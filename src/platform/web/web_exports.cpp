// web_exports.cpp -- the C functions the page calls: the level checker, the link codes, and the games it
// asks for (a game on the player's own level, a recorded game watched), with what it needs to show them.
//
// The page calls them through Module.zorbApi (web_exports.js: checkLevel, levelCode, levelFromCode,
// recordingCode, recordingFromCode, readRecording, fileLimits, levelView, play, watch, watchSpeed,
// language, recording, state, facts; and maze, a generated maze, of maze_exports.cpp), which hands the
// strings over and parses the answers; not through ccall, which cannot call into a game asleep between
// frames. Every function returns at once; those that return text return JSON, valid until the next call of
// any of them. Nothing of a code or a file is meant to reach the page as HTML (that is the page's care too).
//
// An instance of the module plays one game, as the page runs them. The game it plays is asked for with
// play or watch before it starts: in the module's onRuntimeInitialized, which comes before main; without
// either, it is the title on the game's own levels. Every game played is recorded; the level checker
// and the codes answer at any time, in any instance, the game running or over.
//
//   zorb_check_level(bytes, length) -> {"cells", "playable", "key", "star", "findings"}
//       A level file's bytes (or the editor's 15 rows, each ended by CR LF) checked by zorb-level's
//       rules: "cells" the 300 cells as the game reads them (rows from the top, each from the left), "key"
//       and "star" [x, y] pixels or null, "findings" [{"text", "error", "cells": [[column, row], ...]}],
//       the texts as zorb-level prints them.
//   zorb_level_code(cells) -> {"code"} | {"error"}        the code of 300 cells, for PAGE#level=CODE
//   zorb_level_from_code(codeOrLink) -> {"cells"} | {"error"}   a code, or a whole link, back to cells
//   zorb_recording_code(bytes, length) -> {"code"} | {"error"}  a recording's text (a file's, or
//       zorb_recording's) to its code, for PAGE#watch=CODE
//   zorb_recording_from_code(codeOrLink) -> {"recording", "level"} | {"error"}   the recording's text,
//       ready for zorb_watch or a download, and its level's cells ("" for the game's own levels)
//   zorb_read_recording(bytes, length) -> {"runs"} | {"error"}  a recording file's bytes read as
//       zorb-replay reads them (a file holds more than a code: a link's limits are not a file's)
//   zorb_file_limits() -> {"level", "recording"}   the largest level file and recording file, in bytes,
//       that the desktop's tools read: the page refuses larger ones before reading them
//   zorb_level_view() -> {"cells", "dot", "hero", "enemy", "start", "enemyRegions"}   what the level
//       workshop draws a level with, as a game starts on it: "cells" the picture of each cell that shows one
//       ("1" to "4"), "dot" the dots', "hero" the hero's by facing ("left", "right", "up", "down") and
//       "enemy" the enemies' (each a path in the module's files), "start" the hero's top-left pixel, and
//       "enemyRegions" [[x, y, width, height], ...], where each enemy's top-left pixel may start
//   zorb_play(cells, name) -> {"ok"} | {"error"}   this instance's game on this level (300 cells; "" for
//       the game's own), which every level key of the title plays; name is what the title calls it
//   zorb_watch(bytes, length) -> {"ok"} | {"error"}   this instance's game: a recording's text played
//       back; the game's keys do nothing meanwhile
//   zorb_watch_speed(speed)                        1, 2, 4...: how much faster a watched game goes
//   zorb_language(code) -> {"ok"} | {"error"}      the language of the game's texts: "ja" (Japanese, as
//       the game was made, and what an instance starts in) or "en" (English); best asked for before the
//       game starts, with play or watch, but it may change at any time: the texts drawn from then on
//   zorb_recording() -> {"recording"}              the game being played, so far (or the last one played)
//   zorb_state() -> {...}                          the game as zorb-replay's trace has it ("frame" counted
//       from its start, "ms" the page's clock), with "watching" (a recording) and "ended" (it is over)
//   zorb_facts() -> {"screen", "score", "dots", "results", "result"}   what a player sees of the game now,
//       for the page to say and to show what fits: "screen" is "title", "dots" (the dot-count choice),
//       "play", "cleared", "over" or "" (none: the game is quitting); "score" the score; "dots" the count
//       the arrow chooses; "results" how many games have ended so far, and "result" the last one's:
//       {"cleared", "score", "playFrames"} (the frames from its maze's first to its result's first)
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "actors/actors.h"
#include "level_check/level_check.h"
#include "links/level_code.h"
#include "links/recording_code.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/level_cells.h"
#include "platform/messages.h"
#include "platform/web/web_games.h"
#include "platform/web/web_js.h"
#include "platform/web/web_json.h"
#include "replay/trace.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/media_files.h"

namespace web {
namespace {

struct AskedGame {
  bool watch = false;
  std::string level, name;   // to play: the level's cells ("" for the game's own) and its name
  kit::Recording recording;  // to watch
};

AskedGame asked;
bool started = false;
bool ended = false;
std::string answer;

// Counts what zorb_state tells: the game's frames and main-loop passes, and the input word of the pass.
class GameCounter : public kit::Observer {
 public:
  void OnEscapeTest() override {
    ++passes_;
    padRead_ = false;
  }
  void OnInputWord(int word) override {
    if (!padRead_) pad_ = word;
    padRead_ = true;
  }
  // Also keeps what the page tells of a game that has ended: whether it was cleared, its score and how
  // long it was played, from the first frame of the maze to the first of its result.
  void OnPresent() override {
    ++frames_;
    const bool playing = game.scene >= 1 && game.scene <= 4;
    if (playing && !playing_) playStart_ = frames_;
    if (playing_ && (game.scene == kSceneCleared || game.scene == kSceneGameOver)) {
      ++results_;
      cleared_ = game.scene == kSceneCleared;
      score_ = game.score;
      playFrames_ = frames_ - playStart_;
    }
    playing_ = playing;
  }
  int frames() const { return frames_; }
  int passes() const { return passes_; }
  int pad() const { return pad_; }
  // The games ended so far in this instance, and the last one's result as JSON.
  int results() const { return results_; }
  std::string result() const {
    return std::string("{\"cleared\":") + (cleared_ ? "true" : "false") + ",\"score\":" + std::to_string(score_) +
           ",\"playFrames\":" + std::to_string(playFrames_) + "}";
  }

 private:
  int frames_ = 0, passes_ = 0, pad_ = 0;
  int playStart_ = 0, results_ = 0, score_ = 0, playFrames_ = 0;
  bool padRead_ = false, playing_ = false, cleared_ = false;
};

GameCounter counter;

const char* Answer(std::string json) {
  answer = std::move(json);
  return answer.c_str();
}

const char* Field(const char* name, const std::string& value) {
  return Answer(std::string("{\"") + name + "\":" + Json(value) + "}");
}

const char* Error(const std::string& why) { return Field("error", why); }

std::string Pixel(bool has, int x, int y) {
  return has ? "[" + std::to_string(x) + "," + std::to_string(y) + "]" : "null";
}

// The bytes the page handed over, all of them (a file's may hold a NUL).
std::string Bytes(const char* bytes, int length) { return std::string(bytes, length > 0 ? length : 0); }

// A picture's path in the module's files, from the game's own name for it ("media\\x.bmp").
std::string PicturePath(const char* gameName) {
  std::string path = "/" + std::string(gameName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return Json(path);
}

// What play and watch answer: the game is asked for, or it is too late to.
const char* Ask(AskedGame game) {
  if (started) return Error("the game has started: ask for a game before it starts, in a fresh instance");
  asked = std::move(game);
  return Answer("{\"ok\":true}");
}

}  // namespace

int RunGame() {
  started = true;
  kit::SetObserver(&counter);
  if (asked.watch) {
    kit::StartReplay(asked.recording);
  } else {
    kit::SetPlayerLevel(asked.level, asked.name);
    kit::RecordToMemory();
  }
  const int status = WinMain();
  ended = true;
  zorb_web_ended(status);
  return status;
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zorb_check_level(const uint8_t* bytes, int length) {
  const level_check::Report report =
      level_check::CheckLevel(std::string(reinterpret_cast<const char*>(bytes), length > 0 ? length : 0));
  std::string findings;
  for (const level_check::Finding& finding : report.findings) {
    std::string cells;
    for (const level_check::Cell& cell : finding.cells) {
      cells += (cells.empty() ? "[" : ",[") + std::to_string(cell.column) + "," + std::to_string(cell.row) + "]";
    }
    findings += (findings.empty() ? "" : ",") + std::string("{\"text\":") + web::Json(finding.text) +
                ",\"error\":" + (finding.text.rfind("error:", 0) == 0 ? "true" : "false") + ",\"cells\":[" + cells +
                "]}";
  }
  return web::Answer(
      "{\"cells\":" + web::Json(report.Cells()) + ",\"playable\":" + (report.Playable() ? "true" : "false") +
      ",\"key\":" + web::Pixel(report.hasKey, report.keyX, report.keyY) +
      ",\"star\":" + web::Pixel(report.hasStar, report.starX, report.starY) + ",\"findings\":[" + findings + "]}");
}

EMSCRIPTEN_KEEPALIVE const char* zorb_level_code(const char* cells) {
  if (!level_cells::AreLevelCells(cells)) return web::Error("a level is 300 cells, each a digit 0-9");
  return web::Field("code", links::LevelCode(cells));
}

EMSCRIPTEN_KEEPALIVE const char* zorb_level_from_code(const char* codeOrLink) {
  std::string cells, why;
  if (!links::DecodeLevelCode(codeOrLink, cells, why)) return web::Error(why);
  return web::Field("cells", cells);
}

EMSCRIPTEN_KEEPALIVE const char* zorb_recording_code(const char* bytes, int length) {
  kit::Recording recording;
  std::string code, why;
  if (!kit::ParseRecording(web::Bytes(bytes, length), recording, why) || !links::RecordingCode(recording, code, why)) {
    return web::Error(why);
  }
  return web::Field("code", code);
}

EMSCRIPTEN_KEEPALIVE const char* zorb_read_recording(const char* bytes, int length) {
  kit::Recording recording;
  std::string why;
  if (!kit::ParseRecording(web::Bytes(bytes, length), recording, why)) return web::Error(why);
  size_t runs = 0;
  for (const auto& stream : recording.streams) runs += stream.size();
  return web::Answer("{\"runs\":" + std::to_string(runs) + "}");
}

EMSCRIPTEN_KEEPALIVE const char* zorb_file_limits() {
  return web::Answer("{\"level\":" + std::to_string(level_check::kMaxLevelFileBytes) +
                     ",\"recording\":" + std::to_string(kit::kMaxReplayInputBytes) + "}");
}

EMSCRIPTEN_KEEPALIVE const char* zorb_level_view() {
  std::string regions;
  for (int i = 0; i < kEnemyCount; ++i) {
    const StartRegion region = EnemyStartRegion(i);
    regions += (i == 0 ? "[" : ",[") + std::to_string(region.x) + "," + std::to_string(region.y) + "," +
               std::to_string(region.width) + "," + std::to_string(region.height) + "]";
  }
  const auto hero = [](int facing) { return web::PicturePath(kPlayerPictures[0][facing - 1]); };
  const GameState start;
  return web::Answer("{\"cells\":{\"1\":" + web::PicturePath(kWallPicture) +
                     ",\"2\":" + web::PicturePath(kKeyWallPicture) + ",\"3\":" + web::PicturePath(kKeyPicture) +
                     ",\"4\":" + web::PicturePath(kStarPicture) + "},\"dot\":" + web::PicturePath(kDotPicture) +
                     ",\"hero\":{\"left\":" + hero(kFacingLeft) + ",\"right\":" + hero(kFacingRight) +
                     ",\"up\":" + hero(kFacingUp) + ",\"down\":" + hero(kFacingDown) +
                     "},\"enemy\":" + web::PicturePath(kEnemyPicture) + ",\"start\":[" + std::to_string(start.playerX) +
                     "," + std::to_string(start.playerY) + "],\"enemyRegions\":[" + regions + "]}");
}

EMSCRIPTEN_KEEPALIVE const char* zorb_recording_from_code(const char* codeOrLink) {
  kit::Recording recording;
  std::string why;
  if (!links::DecodeRecordingCode(codeOrLink, recording, why)) return web::Error(why);
  return web::Answer("{\"recording\":" + web::Json(kit::RecordingText(recording)) +
                     ",\"level\":" + web::Json(recording.level) + "}");
}

EMSCRIPTEN_KEEPALIVE const char* zorb_play(const char* cells, const char* name) {
  web::AskedGame game;
  game.level = cells;
  game.name = name;
  if (!game.level.empty() && !level_cells::AreLevelCells(game.level)) {
    return web::Error("a level is 300 cells, each a digit 0-9");
  }
  return web::Ask(std::move(game));
}

EMSCRIPTEN_KEEPALIVE const char* zorb_watch(const char* bytes, int length) {
  web::AskedGame game;
  game.watch = true;
  std::string why, cutShort;
  if (!kit::ParseRecording(web::Bytes(bytes, length), game.recording, why, &cutShort)) return web::Error(why);
  if (!cutShort.empty()) messages::Say(cutShort);
  return web::Ask(std::move(game));
}

EMSCRIPTEN_KEEPALIVE void zorb_watch_speed(int speed) { kit::SetReplaySpeed(speed); }

EMSCRIPTEN_KEEPALIVE const char* zorb_language(const char* code) {
  kit::Language language;
  if (!kit::LanguageOfCode(code, language)) return web::Error("a language is en (English) or ja (Japanese)");
  kit::SetLanguage(language);
  return web::Answer("{\"ok\":true}");
}

EMSCRIPTEN_KEEPALIVE const char* zorb_recording() { return web::Field("recording", kit::RecordedSoFar()); }

EMSCRIPTEN_KEEPALIVE const char* zorb_state() {
  std::string line = replay::StateLine(web::counter.frames(), web::counter.passes(),
                                       static_cast<int64_t>(emscripten_get_now() * 1000.0), web::counter.pad(), true);
  line.pop_back();
  return web::Answer(line + ",\"watching\":" + (web::asked.watch ? "true" : "false") +
                     ",\"ended\":" + (web::ended ? "true" : "false") + "}");
}

EMSCRIPTEN_KEEPALIVE const char* zorb_facts() {
  const int scene = game.scene;
  const char* screen = scene == kSceneTitle       ? "title"
                       : scene == kSceneDotCount  ? "dots"
                       : scene >= 1 && scene <= 4 ? "play"
                       : scene == kSceneCleared   ? "cleared"
                       : scene == kSceneGameOver  ? "over"
                                                  : "";
  return web::Answer(std::string("{\"screen\":\"") + screen + "\",\"score\":" + std::to_string(game.score) +
                     ",\"dots\":" + std::to_string(DotCountAt(game.countCursorY)) + ",\"results\":" +
                     std::to_string(web::counter.results()) + ",\"result\":" + web::counter.result() + "}");
}

}  // extern "C"
