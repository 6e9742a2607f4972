// frame_test.cpp -- frames drawn only where their calls change them: every frame's pixels are those it
// would have drawn alone, and every row that differs from the last frame is among those the present is told.
#include <unistd.h>

#include <filesystem>
#include <random>

#include "bmp_file.h"
#include "kit_fixture.h"
#include "platform/common/kit_common.h"

namespace {

constexpr uint32_t kKey = 0x800080;

// One draw call of a frame.
struct Call {
  enum Kind { kPicture, kText, kPoke } kind = kPicture;
  int picture = 0;  // index into the loaded pictures
  int x = 0;
  int y = 0;
  int keyed = 1;
  int size = 18;
  std::string text;
  uint32_t color = 0;
};
Call PictureAt(int picture, int x, int y) {
  Call call;
  call.picture = picture;
  call.x = x;
  call.y = y;
  return call;
}
Call TextAt(int x, int y, const std::string& text) {
  Call call;
  call.kind = Call::kText;
  call.x = x;
  call.y = y;
  call.text = text;
  call.color = 0xFF0000;
  return call;
}

struct Frame {
  bool clear = true;  // starts with ClearDrawScreen, else draws on what the last frame left
  std::vector<Call> calls;
};

class Frames : public HeadlessKit {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zorb_frame_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    kit::SetMediaRoot(folder_.string());
    HeadlessKit::SetUp();
    WritePictures();
    LoadPictures();
  }
  void TearDown() override {
    HeadlessKit::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // Pictures of a few sizes, each with transparent pixels, so that overlaps and order show.
  void WritePictures() {
    const int sizes[][2] = {{32, 32}, {32, 32}, {100, 60}, {640, 480}};  // two squares: the same place
    for (int i = 0; i < 4; ++i) {
      const int width = sizes[i][0], height = sizes[i][1];
      std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
      for (int p = 0; p < width * height; ++p) {
        pixels[p] = (p * 7 + i * 13) % 5 == 0 ? kKey : 0x102030u * (i + 1) + static_cast<uint32_t>(p % 251);
      }
      WriteBmp(PicturePath(i), width, height, pixels);
    }
  }
  std::string PicturePath(int i) const {
    std::string name = std::to_string(i);
    name += ".bmp";
    return (folder_ / name).string();
  }
  void LoadPictures() {
    SetTransColor(128, 0, 128);
    handles_.clear();
    for (int i = 0; i < 4; ++i) {
      handles_.push_back(LoadGraph(PicturePath(i).c_str(), 0));
      ASSERT_GT(handles_.back(), 0);
    }
  }

  void Draw(const Frame& frame) {
    if (frame.clear) ClearDrawScreen();
    for (const Call& call : frame.calls) {
      switch (call.kind) {
        case Call::kPicture:
          DrawGraph(call.x, call.y, handles_[call.picture], call.keyed);
          break;
        case Call::kText:
          SetFontSize(call.size);
          DrawFormatString(call.x, call.y, call.color, "%s", call.text.c_str());
          break;
        case Call::kPoke:
          kit::WritableBackBuffer()[call.y * kit::kScreenWidth + call.x] = call.color;
          break;
      }
    }
  }

  static std::vector<uint32_t> Pixels() {
    const uint32_t* pixels = kit::BackBuffer();
    return std::vector<uint32_t>(pixels, pixels + kit::kScreenWidth * kit::kScreenHeight);
  }

  std::filesystem::path folder_;
  std::vector<int> handles_;
};

// Frames that follow one another as a game's do: mostly the same calls, with some moved, changed, added,
// removed or swapped, now and then one drawn on top of the last without clearing, or a pixel set directly.
std::vector<Frame> SomeFrames(int count) {
  std::mt19937 random(7);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto anyCall = [&]() {
    Call call;
    const int kind = below(10);
    if (kind < 6) {
      call.kind = Call::kPicture;
      call.picture = below(10) == 0 ? 3 : below(3);
      call.x = below(700) - 40;
      call.y = below(540) - 40;
      call.keyed = below(4) != 0;
    } else if (kind < 9) {
      call.kind = Call::kText;
      call.size = below(2) ? 18 : 35;
      call.x = below(660) - 20;
      call.y = below(500) - 20;
      call.text = std::to_string(below(100000));
      if (below(2)) {
        call.text += "点";
      } else {
        call.text += '\n';
        call.text += std::to_string(below(10));
      }
      call.color = below(2) ? 0xFF0000u : 0x00FF00u;
    } else {
      call.kind = Call::kPoke;
      call.x = below(640);
      call.y = below(480);
      call.color = 0x123456u;
    }
    return call;
  };
  std::vector<Frame> frames;
  Frame frame;
  for (int i = 0; i < 12; ++i) frame.calls.push_back(anyCall());
  for (int n = 0; n < count; ++n) {
    frame.clear = below(8) != 0;
    if (!frame.clear) frame.calls.resize(std::min<size_t>(frame.calls.size(), 2));
    const int edits = below(4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = frame.calls.empty() ? 0 : static_cast<size_t>(below(static_cast<int>(frame.calls.size())));
      switch (below(6)) {
        case 0:
          if (!frame.calls.empty()) frame.calls[at].y += below(9) - 4;
          break;
        case 5:
          // The same place and size, another look: the other square picture, the colour key, the colour.
          if (!frame.calls.empty()) {
            Call& call = frame.calls[at];
            const int what = below(3);
            if (what == 0 && call.picture < 2) call.picture = 1 - call.picture;
            if (what == 1) call.keyed = !call.keyed;
            if (what == 2) call.color ^= 0x00FFFF00u;
          }
          break;
        case 1:
          frame.calls.insert(frame.calls.begin() + static_cast<long>(at), anyCall());
          break;
        case 2:
          if (!frame.calls.empty()) frame.calls.erase(frame.calls.begin() + static_cast<long>(at));
          break;
        case 3:
          if (frame.calls.size() > at + 1) std::swap(frame.calls[at], frame.calls[at + 1]);
          break;
        default:
          if (!frame.calls.empty()) frame.calls[at] = anyCall();
          break;
      }
    }
    if (frame.clear && frame.calls.size() < 4) frame.calls.push_back(anyCall());
    frames.push_back(frame);
  }
  return frames;
}

TEST_F(Frames, EachFrameIsWhatItsCallsDrawAndEveryChangedRowIsSent) {
  const std::vector<Frame> frames = SomeFrames(300);
  std::vector<std::vector<uint32_t>> shown;
  std::vector<uint32_t> previous(kit::kScreenWidth * kit::kScreenHeight, 0);
  for (size_t n = 0; n < frames.size(); ++n) {
    Draw(frames[n]);
    ScreenFlip();
    std::vector<uint32_t> pixels = Pixels();
    std::vector<bool> told(kit::kScreenHeight, n == 0);
    for (const backend::RowSpan& rows : headless::LastChangedRows()) {
      for (int y = rows.first; y < rows.end; ++y) told[y] = true;
    }
    for (int y = 0; y < kit::kScreenHeight; ++y) {
      const auto row = pixels.begin() + y * kit::kScreenWidth;
      if (!std::equal(row, row + kit::kScreenWidth, previous.begin() + y * kit::kScreenWidth)) {
        ASSERT_TRUE(told[y]) << "frame " << n << ": row " << y << " changed unsaid";
      }
    }
    previous = pixels;
    shown.push_back(std::move(pixels));
  }
  // Each frame again, from a fresh start: drawn with the frames it stands on since the last clear.
  for (size_t n = 0; n < frames.size(); ++n) {
    DxLib_End();
    ASSERT_EQ(DxLib_Init(), 0);
    LoadPictures();
    size_t first = n;
    while (first > 0 && !frames[first].clear) --first;
    for (size_t k = first; k <= n; ++k) Draw(frames[k]);
    ASSERT_TRUE(Pixels() == shown[n]) << "frame " << n;
  }
}

struct ChangeCase {
  const char* name;
  Frame before;
  Frame after;
  std::vector<backend::RowSpan> changed;
};

std::vector<ChangeCase> ChangeCases() {
  const Call square = PictureAt(0, 10, 100);
  Call moved = square;
  moved.y = 120;
  const Call score = TextAt(300, 200, "150点");
  const Call dot = PictureAt(2, 50, 300);
  return {
      {"the same frame again", {true, {square, score}}, {true, {square, score}}, {}},
      {"a picture moved", {true, {square, dot}}, {true, {moved, dot}}, {{100, 152}}},
      {"a picture gone", {true, {square, dot}}, {true, {dot}}, {{100, 132}}},
      {"one more picture at the end", {true, {square}}, {true, {square, dot}}, {{300, 360}}},
      {"drawn on top without clearing", {true, {square}}, {false, {dot}}, {{300, 360}}},
  };
}

TEST_F(Frames, ThePresentIsToldOnlyTheRowsThatTheChangedCallsCover) {
  for (const ChangeCase& c : ChangeCases()) {
    Draw(c.before);
    ScreenFlip();
    Draw(c.after);
    ScreenFlip();
    EXPECT_EQ(headless::LastChangedRows(), c.changed) << c.name;
  }
  // A text whose digits change: its rows, none of the picture's.
  const Call square = PictureAt(0, 10, 100);
  Draw({true, {square, TextAt(300, 200, "150点")}});
  ScreenFlip();
  Draw({true, {square, TextAt(300, 200, "200点")}});
  ScreenFlip();
  ASSERT_EQ(headless::LastChangedRows().size(), 1u);
  EXPECT_GE(headless::LastChangedRows()[0].first, 200);
  EXPECT_LE(headless::LastChangedRows()[0].end, 230);
}

}  // namespace
