// trace.cpp -- the trace line: every field of the game state that play depends on, in a fixed order.
#include "replay/trace.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "replay/bmp_writer.h"
#include "shell/game_state.h"

namespace replay {
namespace {

// Builds one JSON object per presented frame from the global game record. OnEscapeTest opens a
// pass, OnInputWord keeps that pass's input word, and OnPresent counts the frame, takes any
// screenshot due and writes the line. Frames and passes are counted separately, so several frames
// may carry the same pass number. Since lines are meant to be compared, a change to the field
// order or number format makes older traces differ.
void Add(std::string& line, const char* key, long long value) {
  line += ",\"";
  line += key;
  line += "\":" + std::to_string(value);
}

// Rounds to one decimal, so smaller differences do not show in a trace.
void AddFloat(std::string& line, const char* key, float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  line += ",\"";
  line += key;
  line += "\":";
  line += text;
}

std::string GridJson() {
  std::string json = "[";
  for (int r = 0; r < kGridRows; ++r) {
    json += r ? ",\"" : "\"";
    for (int c = 0; c < kGridColumns; ++c) {
      auto cell = static_cast<unsigned char>(game.grid[r][c]);
      if (cell == 0) {
        json += '.';
      } else if (cell < 0x20 || cell >= 0x7F || cell == '"' || cell == '\\') {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", cell);
        json += escaped;
      } else {
        json += static_cast<char>(cell);
      }
    }
    json += '"';
  }
  return json + "]";
}

}  // namespace

std::string StateLine(int frame, int pass, int64_t micros, int pad, bool withGrid) {
  std::string line = "{\"frame\":" + std::to_string(frame);
  Add(line, "pass", pass);
  // A clock stepped back gives a time before the start: the sign goes before the whole number, as JSON has it.
  const uint64_t size = micros < 0 ? 0 - static_cast<uint64_t>(micros) : static_cast<uint64_t>(micros);
  // The zero-padded remainder keeps the decimals in place: 5007 microseconds print as 5.007 and
  // -1500 as -1.500.
  char ms[32];
  std::snprintf(ms, sizeof ms, "%s%llu.%03llu", micros < 0 ? "-" : "", static_cast<unsigned long long>(size / 1000),
                static_cast<unsigned long long>(size % 1000));
  line += ",\"ms\":";
  line += ms;
  Add(line, "scene", game.scene);
  Add(line, "level", game.level);
  Add(line, "countCursorY", game.countCursorY);
  Add(line, "dotCount", game.dotCount);
  Add(line, "altEnemyLook", game.altEnemyLook);
  Add(line, "score", game.score);
  Add(line, "playerX", game.playerX);
  Add(line, "playerY", game.playerY);
  Add(line, "playerDir", game.playerDir);
  Add(line, "dashBonus", game.dashBonus);
  Add(line, "stepCount", game.stepCount);
  Add(line, "animFrame", game.animFrame);
  Add(line, "keyTaken", game.keyTaken);
  Add(line, "starReached", game.starReached);
  Add(line, "keyX", game.keyX);
  Add(line, "keyY", game.keyY);
  AddFloat(line, "keyRadius", game.keyRadius);
  Add(line, "starX", game.starX);
  Add(line, "starY", game.starY);
  AddFloat(line, "starRadius", game.starRadius);
  line += ",\"enemies\":[";
  for (int i = 0; i < kEnemyCount; ++i) {
    line += (i ? ",[" : "[") + std::to_string(game.enemies[i].x) + "," + std::to_string(game.enemies[i].y) + "]";
  }
  line += "],\"dots\":[";
  // DotsInPlay clamps the count, so the index stays inside dots whatever dotCount holds.
  for (int i = 0; i < DotsInPlay(); ++i) {
    const Dot& d = game.dots[i];
    line += (i ? ",[" : "[") + std::to_string(d.active) + "," + std::to_string(d.x) + "," + std::to_string(d.y) + "]";
  }
  line += "]";
  Add(line, "pad", pad);
  if (withGrid) line += ",\"grid\":" + GridJson();
  return line + "}";
}

// Keeps out without owning it, so it must outlive the Trace. The clock is called only when a line
// is written.
Trace::Trace(files::Output* out, int64_t (*microsNow)()) : out_(out), microsNow_(microsNow) {}

void Trace::ScreenshotAt(int frame, const std::string& path) { screenshots_[frame] = path; }

// Clears the word too, so a pass that reads no input is traced with pad 0 and not the previous
// pass's value.
void Trace::OnEscapeTest() {
  ++pass_;
  padRead_ = false;
  pad_ = 0;
}

// Only the first word of a pass is kept, however often the input is read before the next one.
void Trace::OnInputWord(int word) {
  if (padRead_) return;
  padRead_ = true;
  pad_ = word;
}

// Counting first makes the first frame 1, as ScreenshotAt expects. Screenshots come before the
// test of out_ so that they work without a trace.
void Trace::OnPresent() {
  ++frame_;
  auto shot = screenshots_.find(frame_);
  if (shot != screenshots_.end() && !WriteBmp(shot->second, kit::BackBuffer(), kit::kScreenWidth, kit::kScreenHeight)) {
    ok_ = false;
  }
  if (!out_) return;
  // The explicit size matters: zero cells would end a C string early.
  std::string grid(reinterpret_cast<const char*>(game.grid), sizeof game.grid);
  // Frame 1 always carries the grid; a later line without one means it has not changed since the
  // line before.
  const bool gridChanged = frame_ == 1 || grid != lastGrid_;
  lastGrid_ = grid;
  out_->Write(StateLine(frame_, pass_, microsNow_(), pad_, gridChanged) + "\n");
}

}  // namespace replay
