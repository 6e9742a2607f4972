// frame.cpp -- the frame's draw calls, compared with those the back buffer shows, drawn where they differ.
#include "platform/common/frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"

namespace kit {
namespace {

// A frame of play takes some 330 calls. One that went on to this many without starting a new frame would
// be drawing without end: its calls are drawn, and the buffer becomes the frame's start, so that the list
// cannot grow without end.
constexpr size_t kMaxCalls = 4096;

void StartBoth(DrawKind kind) {
  state.frame.wanted.StartWith(kind);
  state.frame.drawn.StartWith(kind);
  state.frame.drawnStartsWanted = true;
}

// Two calls draw the same pixels. What a kept buffer holds is not known, so it equals nothing.
bool Same(const DrawCall& a, const FrameCalls& aFrame, const DrawCall& b, const FrameCalls& bFrame) {
  return a.kind == b.kind && a.kind != DrawKind::kKept && a.top == b.top && a.bottom == b.bottom && a.x == b.x &&
         a.y == b.y && a.handle == b.handle && a.keyed == b.keyed && a.color == b.color && a.size == b.size &&
         aFrame.TextOf(a) == bFrame.TextOf(b);
}

void Mark(std::array<bool, kScreenHeight>& rows, const DrawCall& call) {
  std::fill(rows.begin() + call.top, rows.begin() + call.bottom, true);
}

void Draw(const DrawCall& call, const FrameCalls& frame, int first, int end) {
  first = std::max(first, call.top);
  end = std::min(end, call.bottom);
  if (first >= end) return;
  switch (call.kind) {
    case DrawKind::kClear:
      std::memset(BackBufferPixels() + static_cast<size_t>(first) * kScreenWidth, 0,
                  static_cast<size_t>(end - first) * kScreenWidth * sizeof(uint32_t));
      break;
    case DrawKind::kPicture:
      DrawPictureRows(call, first, end);
      break;
    case DrawKind::kText:
      DrawTextRows(call, frame.TextOf(call), first, end);
      break;
    case DrawKind::kKept:
      break;  // only ever the first call of a frame drawn onto the buffer as it stands
  }
}

// The rows where the wanted frame may differ from the drawn one. Each pixel is what the calls covering
// it leave there, in order; where the calls covering a row are the same ones in the same order in both
// frames, the row is the same. Calls that are the same at the start and at the end of both frames pair
// up, and so do those between when their numbers agree; every call that does not pair up with its
// equal marks its rows, in both frames.
void DifferingRows(std::array<bool, kScreenHeight>& rows) {
  const FrameCalls& drawn = state.frame.drawn;
  const FrameCalls& wanted = state.frame.wanted;
  const std::vector<DrawCall>& a = drawn.calls;
  const std::vector<DrawCall>& b = wanted.calls;
  size_t start = 0;
  while (start < a.size() && start < b.size() && Same(a[start], drawn, b[start], wanted)) ++start;
  size_t end = 0;
  while (end < a.size() - start && end < b.size() - start &&
         Same(a[a.size() - 1 - end], drawn, b[b.size() - 1 - end], wanted)) {
    ++end;
  }
  const size_t aEnd = a.size() - end;
  const size_t bEnd = b.size() - end;
  if (aEnd - start == bEnd - start) {
    for (size_t i = start; i < aEnd; ++i) {
      if (Same(a[i], drawn, b[i], wanted)) continue;
      Mark(rows, a[i]);
      Mark(rows, b[i]);
    }
    return;
  }
  for (size_t i = start; i < aEnd; ++i) Mark(rows, a[i]);
  for (size_t i = start; i < bEnd; ++i) Mark(rows, b[i]);
}

}  // namespace

void StartFrame() {
  state.frame.wanted.StartWith(DrawKind::kClear);
  state.frame.drawnStartsWanted = false;
}

void AddDrawCall(const DrawCall& call, std::string_view text) {
  if (state.frame.wanted.calls.size() >= kMaxCalls) KeepBufferAsDrawn();
  FrameCalls& wanted = state.frame.wanted;
  DrawCall added = call;
  added.textAt = static_cast<uint32_t>(wanted.texts.size());
  added.textLength = static_cast<uint32_t>(text.size());
  wanted.texts.append(text);
  wanted.calls.push_back(added);
}

void DrawPendingCalls() {
  State::Frame& frame = state.frame;
  FrameCalls& wanted = frame.wanted;
  FrameCalls& drawn = frame.drawn;
  std::array<bool, kScreenHeight>& changed = frame.changed;
  if (frame.drawnStartsWanted) {
    // Only calls added on top: drawn as they are, in order.
    for (size_t i = drawn.calls.size(); i < wanted.calls.size(); ++i) {
      Draw(wanted.calls[i], wanted, 0, kScreenHeight);
      Mark(changed, wanted.calls[i]);
    }
    drawn.calls.insert(drawn.calls.end(), wanted.calls.begin() + static_cast<ptrdiff_t>(drawn.calls.size()),
                       wanted.calls.end());
    drawn.texts.append(wanted.texts, drawn.texts.size());
    return;
  }
  std::array<bool, kScreenHeight> rows{};
  DifferingRows(rows);
  for (int first = 0; first < kScreenHeight;) {
    if (!rows[first]) {
      ++first;
      continue;
    }
    int end = first;
    while (end < kScreenHeight && rows[end]) changed[end++] = true;
    for (const DrawCall& call : wanted.calls) Draw(call, wanted, first, end);
    first = end;
  }
  drawn.calls = wanted.calls;
  drawn.texts = wanted.texts;
  frame.drawnStartsWanted = true;
}

void TakeChangedRows(std::vector<backend::RowSpan>& rows) {
  std::array<bool, kScreenHeight>& changed = state.frame.changed;
  rows.clear();
  for (int first = 0; first < kScreenHeight;) {
    if (!changed[first]) {
      ++first;
      continue;
    }
    int end = first;
    while (end < kScreenHeight && changed[end]) changed[end++] = false;
    rows.push_back({first, end});
    first = end;
  }
}

void KeepBufferAsDrawn() {
  DrawPendingCalls();
  StartBoth(DrawKind::kKept);
  state.frame.changed.fill(true);
}

}  // namespace kit
