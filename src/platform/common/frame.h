// frame.h -- the frame being drawn, kept as the draw calls that make it: the back buffer is drawn from
// them only where they change it, when the frame is presented or its pixels are read.
//
// A screen draws the same frame over and over while it waits (the title, the dot count, the result
// screens), and during play most of the maze stands still: comparing this frame's calls with those of the
// frame the buffer shows tells which rows change, so the rest is neither drawn again nor compared nor
// sent to the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace kit {

enum class DrawKind : uint8_t {
  kClear,    // the whole buffer black
  kPicture,  // a picture at (x, y), colour-keyed or not
  kText,     // a text at (x, y) in a colour at a font size
  kKept,     // whatever the buffer held when its pixels were written directly
};

struct DrawCall {
  DrawKind kind = DrawKind::kClear;
  int top = 0;  // the rows it may change: [top, bottom), within the screen
  int bottom = 0;
  int x = 0;
  int y = 0;
  int handle = 0;       // picture
  bool keyed = false;   // picture: the transparent colour is left undrawn
  uint32_t color = 0;   // text
  int size = 0;         // text: the font size
  uint32_t textAt = 0;  // text: its bytes in the frame's store
  uint32_t textLength = 0;
};

// A frame: its calls in order, and the bytes of its texts.
struct FrameCalls {
  std::vector<DrawCall> calls;
  std::string texts;

  std::string_view TextOf(const DrawCall& call) const {
    return std::string_view(texts).substr(call.textAt, call.textLength);
  }
  void StartWith(DrawKind kind) {
    calls.assign(1, DrawCall{.kind = kind, .top = 0, .bottom = kScreenHeight});
    texts.clear();
  }
  // A frame that only clears the buffer: what a buffer holds when the kit opens.
  static FrameCalls Cleared() {
    FrameCalls frame;
    frame.StartWith(DrawKind::kClear);
    return frame;
  }
};

// ClearDrawScreen: the frame starts again from black.
void StartFrame();
// Adds a call that draws into rows [call.top, call.bottom); text holds a text call's bytes.
void AddDrawCall(const DrawCall& call, std::string_view text = {});
// Brings the back buffer up to date with the calls, drawing only the rows they change.
void DrawPendingCalls();
// The rows changed since the last take, top to bottom.
void TakeChangedRows(std::vector<backend::RowSpan>& rows);
// The back buffer's pixels are about to be written directly: it is brought up to date, and what it then
// holds becomes the start of the frame.
void KeepBufferAsDrawn();
// What draws a call into rows [first, end) of the back buffer, rows that lie within the call's own
// (pictures.cpp and text.cpp).
void DrawPictureRows(const DrawCall& call, int first, int end);
void DrawTextRows(const DrawCall& call, std::string_view text, int first, int end);

}  // namespace kit
