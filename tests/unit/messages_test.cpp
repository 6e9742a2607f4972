// messages_test.cpp -- the one voice: every line names the program, a message is one line whatever breaks
// it holds, a kind said once is said once a session (and once per subject), and the game's own messages
// go the same way.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "kit_fixture.h"

namespace {

using messages::Kind;

// Catches the sink's lines; puts the program's name and stderr back afterwards.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    messages::ForgetSaidOnce();
    messages::SetHook([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    messages::SetHook(nullptr);
    messages::SetProgram("zorb");
    messages::ForgetSaidOnce();
  }
  std::vector<std::string> lines_;
};

TEST_F(Messages, EveryLineNamesTheProgramItsEntryNamed) {
  messages::Say("before any entry names one");
  messages::SetProgram("zorb-replay");
  messages::Say("cannot write /dev/full: No space left on device");
  messages::Say(Kind::kNoSound, "no audio device (none); the game plays without sound");
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "zorb: before any entry names one",
                        "zorb-replay: cannot write /dev/full: No space left on device",
                        "zorb-replay: no audio device (none); the game plays without sound",
                    }));
  EXPECT_EQ(messages::Program(), "zorb-replay");
}

TEST_F(Messages, AMessageIsOneLineWhateverBreaksItHolds) {
  struct Case {
    const char* what;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"no break", "cannot open map1.txt: no such file", "cannot open map1.txt: no such file"},
      {"a library's text ending in a line end", "waveOut error 2\r\n", "waveOut error 2"},
      {"breaks inside, with blanks around", "ALSA lib pcm.c: Unknown PCM \n  no-such-device\nend",
       "ALSA lib pcm.c: Unknown PCM no-such-device end"},
      {"CR LF and lone CRs", "one\r\ntwo\rthree", "one two three"},
      {"breaks only", "\n\r\n", ""},
      {"a break at the start", "\nsaid", "said"},
  };
  for (const Case& c : cases) messages::Say(c.text);
  ASSERT_EQ(lines_.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(lines_[i], "zorb: " + cases[i].line) << cases[i].what;
  }
}

TEST_F(Messages, AKindSaidOnceIsSaidOnceASessionAndEveryOtherEachTime) {
  for (int i = 0; i < 3; ++i) {
    messages::Say("level 1 is played on the maze already loaded");
    messages::Say(Kind::kNoSound, "no audio device (try " + std::to_string(i) + ")");
    messages::Say(Kind::kMissingGlyph, "no glyph for U+0378");
  }
  // One of a kind whatever its words: the device lost after it was missing is not said again.
  messages::Say(Kind::kNoSound, "the audio device stopped (gone); the game plays on without sound");
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "zorb: level 1 is played on the maze already loaded",
                        "zorb: no audio device (try 0)",
                        "zorb: no glyph for U+0378",
                        "zorb: level 1 is played on the maze already loaded",
                        "zorb: level 1 is played on the maze already loaded",
                    }));
  lines_.clear();
  messages::ForgetSaidOnce();  // a new session
  messages::Say(Kind::kNoSound, "no audio device (again)");
  EXPECT_EQ(lines_, std::vector<std::string>{"zorb: no audio device (again)"});
}

TEST_F(Messages, AKindWithASubjectIsSaidOnceForEachSubject) {
  const char* const sizes[] = {"20", "30", "20", "100", "30"};
  for (const char* size : sizes) {
    messages::Say(Kind::kGlyphSize, std::string("no glyphs of size ") + size, size);
  }
  EXPECT_EQ(lines_, (std::vector<std::string>{"zorb: no glyphs of size 20", "zorb: no glyphs of size 30",
                                              "zorb: no glyphs of size 100"}));
}

// The sound threads speak while the game does: each line arrives whole, none lost.
TEST_F(Messages, LinesFromSeveralThreadsArriveWhole) {
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) messages::Say("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(lines_.size(), static_cast<size_t>(kThreads * kLines));
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : lines_) {
    const int t = line[std::string("zorb: thread ").size()] - '0';
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(line, "zorb: thread " + std::to_string(t) + " line " + std::to_string(next[t]++));
  }
}

// The game reaches the sink through the kit's one header, and each session of the kit says afresh what it
// says once.
class KitMessages : public HeadlessKit {
 protected:
  void SetUp() override {
    kit::SetMediaRoot(std::string(ZORB_SOURCE_DIR) + "/media");
    HeadlessKit::SetUp();
    messages::SetHook([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    messages::SetHook(nullptr);
    HeadlessKit::TearDown();
  }
  std::vector<std::string> lines_;
};

TEST_F(KitMessages, TheGameSaysItsMessagesThroughTheKitOneLineEach) {
  ReportFormatString("level %d has no floor for dots; they are left out", 3);
  ReportFormatString("%s has lines that end in LF alone,\nread as one line", "media\\map2.txt");
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "zorb: level 3 has no floor for dots; they are left out",
                        "zorb: media\\map2.txt has lines that end in LF alone, read as one line",
                    }));
}

TEST_F(KitMessages, EachSessionOfTheKitSaysAfreshWhatItSaysOnce) {
  SetFontSize(18);
  DrawFormatString(0, 0, GetColor(255, 0, 0), "\xCD\xB8\xCD\xB8");  // U+0378 twice: no glyph
  ScreenFlip();
  DxLib_End();
  ASSERT_EQ(DxLib_Init(), 0);
  SetFontSize(18);
  DrawFormatString(0, 0, GetColor(255, 0, 0), "\xCD\xB8");
  ScreenFlip();
  const std::string said = "zorb: no glyph for U+0378: it is drawn as a box, as is every other character without one";
  EXPECT_EQ(lines_, (std::vector<std::string>{said, said}));
}

// A player who reads no stderr sees on the title what the game plays on without, below what the media folder
// lacks, until the game reads a key; what else is said stays off the picture.
TEST_F(KitMessages, WhatTheGamePlaysOnWithoutIsShownOnTheTitleUntilAKey) {
  const int line = backend::LineHeight(18);
  const auto whiteIn = [&](int top, int left = 0) {
    return CountColor(left, top, kit::kScreenWidth - left, line, 0xFFFFFF);
  };
  const auto frame = [] {
    ClearDrawScreen();
    ScreenFlip();
  };
  frame();
  EXPECT_EQ(whiteIn(4), 0) << "nothing to say";

  messages::Say(Kind::kNoSound, "no audio device (none); the game plays without sound");
  messages::Say(Kind::kSoundFormat, "the audio device refuses a sound of 8000 Hz and 3 channels", "8000 3");
  ReportFormatString("level 3 has a wall at the start");
  frame();
  EXPECT_GT(whiteIn(4), 100) << "no sound is not said on the title";
  EXPECT_EQ(whiteIn(4 + line), 0) << "only what the game plays on without is shown";

  // A new session shows its own, and a level's notes said before it; a note longer than the picture is
  // wide goes on in the next line.
  DxLib_End();
  messages::Say(Kind::kLevelNote, "maze 48213, a new maze: --level maze:48213:3 plays it again", "maze");
  ASSERT_EQ(DxLib_Init(), 0);
  frame();
  EXPECT_GT(whiteIn(4), 100) << "the level's note said before the session is not shown";
  EXPECT_EQ(whiteIn(4 + line), 0) << "the last session's note is shown again";
  messages::Say(Kind::kNoSound, "the audio device stopped (" + std::string(90, 'x') + "); the game plays on");
  frame();
  EXPECT_GT(whiteIn(4 + line), 100);
  EXPECT_GT(whiteIn(4 + 2 * line), 100) << "the long note is not wrapped";
  EXPECT_EQ(whiteIn(4 + line, 634) + whiteIn(4 + 2 * line, 634), 0) << "the note runs off the picture";

  headless::HoldKeys({KEY_INPUT_S});
  GetJoypadInputState(DX_INPUT_KEY_PAD1);
  frame();
  EXPECT_EQ(whiteIn(4), 0) << "the note stays after the first key";
}

}  // namespace
