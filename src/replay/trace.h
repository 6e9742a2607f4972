// trace.h -- a line of JSON per presented frame with the whole game state, and screenshots of chosen
// frames: what replays are compared by and what a bug report carries.
#pragma once

#include <map>
#include <string>

#include "platform/files.h"
#include "platform/kit_for_tools.h"

namespace replay {

class Trace : public kit::Observer {
 public:
  // out may be nullptr when only screenshots are wanted. microsNow gives the clock for the "ms" field.
  Trace(files::Output* out, int64_t (*microsNow)());
  // Writes the back buffer to path when frame (counted from 1) is presented.
  void ScreenshotAt(int frame, const std::string& path);
  // False once a line or a screenshot could not be written (and said).
  bool ok() const { return ok_ && (!out_ || out_->ok()); }
  int frames() const { return frame_; }

  void OnEscapeTest() override;
  void OnInputWord(int word) override;
  void OnPresent() override;

 private:
  files::Output* out_;
  int64_t (*microsNow_)();
  std::map<int, std::string> screenshots_;
  std::string lastGrid_;
  int frame_ = 0;
  int pass_ = 0;
  int pad_ = 0;
  bool padRead_ = false;
  bool ok_ = true;
};

// The trace line of the current state (without the "grid" key), for comparing final states.
std::string StateLine(int frame, int pass, int64_t micros, int pad, bool withGrid);

}  // namespace replay
