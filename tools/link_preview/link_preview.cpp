// link_preview.cpp -- zorb-link-preview: the page's link preview, the 1200 x 630 picture that a chat or a
// social site shows beside a shared link, made from the game's own title picture by the game's own
// loading and drawing on the headless kit: its name over the chase, each pixel a 2 x 2 block.
//
//   zorb-link-preview MEDIA_FOLDER OUT.png
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/guarded_main.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/messages.h"
#include "shell/game_state.h"
#include "shell/shell.h"
#include "stb_image_write.h"

namespace {

// The size Open Graph and Twitter's large card ask for, and the part of the title picture that fills it
// at twice its size: the game's name and the chase under it.
constexpr int kWidth = 1200;
constexpr int kHeight = 630;
constexpr int kScale = 2;
constexpr int kLeft = (kit::kScreenWidth - kWidth / kScale) / 2;
constexpr int kTop = 0;

int Run(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorb-link-preview MEDIA_FOLDER OUT.png\n");
    return 2;
  }
  kit::SetMediaRoot(argv[1]);
  headless::SetScript({});
  if (DxLib_Init() == -1) return 2;
  SetTransColor(128, 0, 128);
  game = GameState{};
  LoadPictures();
  if (game.imgTitle == -1) {
    // The kit has said which file; a preview without the title would be a black picture.
    messages::Say(std::string("no title picture in ") + argv[1] + ": no preview written");
    DxLib_End();
    return 2;
  }
  SetDrawScreen(DX_SCREEN_BACK);
  ClearDrawScreen();
  DrawGraph(0, 0, game.imgTitle, 1);
  const uint32_t* pixels = kit::BackBuffer();
  std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t pixel = pixels[(kTop + y / kScale) * kit::kScreenWidth + kLeft + x / kScale];
      uint8_t* out = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
      out[0] = static_cast<uint8_t>(pixel >> 16);
      out[1] = static_cast<uint8_t>(pixel >> 8);
      out[2] = static_cast<uint8_t>(pixel);
    }
  }
  DxLib_End();
  std::vector<uint8_t> png;
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(sink, &png, kWidth, kHeight, 3, rgb.data(), kWidth * 3)) {
    messages::Say("the picture could not be encoded");
    return 2;
  }
  return files::WriteWhole(argv[2], png.data(), png.size()) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) { return GuardedMain("zorb-link-preview", Run, argc, argv); }
