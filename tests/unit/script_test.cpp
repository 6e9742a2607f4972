// script_test.cpp -- the input script parser: what each line means, and errors that name their line.
#include "replay/script.h"

#include <gtest/gtest.h>

#include "platform/kit.h"

namespace {

TEST(Script, ReadsSeedKeysCloseFocusAndEnd) {
  replay::ParsedScript script;
  std::string why;
  ASSERT_TRUE(
      replay::ParseScript("seed 42\n# a comment\n100 z   # Z held\n200\n300 down kp2 pad10\n400 inactive\n500 "
                          "active\n900 close\nend 1000\n",
                          script, why))
      << why;
  EXPECT_EQ(script.seed, 42u);
  // The eight lines of text give three changes of input, those at 100, 200 and 300 ms; the focus
  // lines and the close are kept elsewhere. ASSERT stops the test here on another count, since the
  // lines below index into the list.
  ASSERT_EQ(script.input.changes.size(), 3u);
  // Scripts tell time in milliseconds, the parsed form in microseconds, so 100 becomes 100'000.
  EXPECT_EQ(script.input.changes[0].atMicros, 100'000);
  EXPECT_EQ(script.input.changes[0].keys, std::vector<int>{KEY_INPUT_Z});
  // A time with no names after it is a change to nothing held, which is how a script lets go of Z.
  EXPECT_TRUE(script.input.changes[1].keys.empty());
  EXPECT_EQ(script.input.changes[2].keys, (std::vector<int>{KEY_INPUT_DOWN, KEY_INPUT_NUMPAD2}));
  // Pad buttons count from 1 in a script and from bit 0 in the mask: pad10 sets bit 9, and adds
  // nothing to the keys.
  EXPECT_EQ(script.input.changes[2].padButtons, 1u << 9);
  EXPECT_TRUE(script.input.controllerAttached);
  ASSERT_EQ(script.input.activeChanges.size(), 2u);
  EXPECT_FALSE(script.input.activeChanges[0].second);
  // With both a close and a later end, each keeps its own time: the window closes at 900 ms, the
  // end stays at 1000 ms.
  EXPECT_EQ(script.input.closeAtMicros, 900'000);
  EXPECT_EQ(script.endMicros, 1'000'000);
}

TEST(Script, EndBeforeCloseClosesTheWindowAtTheEnd) {
  replay::ParsedScript script;
  std::string why;
  // The end at 50 ms lies before the change at 100 ms and is still accepted; with no close line,
  // it sets the closing time.
  ASSERT_TRUE(replay::ParseScript("100 z\nend 50\n", script, why));
  EXPECT_EQ(script.input.closeAtMicros, 50'000);
}

TEST(Script, WithoutAnEndItStopsAMinuteAfterTheLastInstruction) {
  replay::ParsedScript script;
  std::string why;
  ASSERT_TRUE(replay::ParseScript("seed 3\n2000 esc\n", script, why));
  EXPECT_EQ(script.seed, 3u);
  // 2000 ms for the last line and 60'000 ms more make 62'000 ms.
  EXPECT_EQ(script.input.closeAtMicros, 62'000'000);
}

// A day of play is the longest a script runs, with or without an end.
TEST(Script, RunsADayAtMost) {
  replay::ParsedScript script;
  std::string why;
  ASSERT_TRUE(replay::ParseScript("end 86400000\n", script, why)) << why;
  EXPECT_EQ(script.input.closeAtMicros, 86'400'000'000);
  // A minute after 86'399'000 ms would be 86'459'000 ms, past the day, so the close is cut to
  // 86'400'000 ms. In microseconds that no longer fits 32 bits.
  ASSERT_TRUE(replay::ParseScript("86399000 z\n", script, why)) << why;
  EXPECT_EQ(script.input.closeAtMicros, 86'400'000'000);
}

// One refused text with the whole message expected for it; the name becomes part of the test's
// name, so it must be unique here and hold no spaces or punctuation.
struct BadScript {
  const char* name;
  const char* text;
  const char* message;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, AreRefusedWithTheirLine) {
  replay::ParsedScript script;
  std::string why;
  EXPECT_FALSE(replay::ParseScript(GetParam().text, script, why));
  // The message is compared as a whole, so a change of wording in the parser has to be made in the
  // cases below too.
  EXPECT_EQ(why, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScripts,
    ::testing::Values(
        BadScript{"UnknownKey", "100 z\n200 f\n", "line 2: unknown key \"f\""},
        BadScript{"PadOutOfRange", "100 pad25\n", "line 1: unknown key \"pad25\""},
        BadScript{"TimeGoesBack", "200 z\n100 x\n", "line 2: times must not go backwards"},
        BadScript{"NegativeTime", "-5 z\n", "line 1: expected a time in milliseconds, seed, or end: \"-5\""},
        BadScript{"NotATime", "soon z\n", "line 1: expected a time in milliseconds, seed, or end: \"soon\""},
        BadScript{"SeedLate", "100 z\nseed 4\n", "line 2: seed must come first"},
        BadScript{"SeedNotANumber", "seed four\n", "line 1: expected: seed NUMBER"},
        BadScript{"SeedNegative", "seed -4\n", "line 1: expected: seed NUMBER"},
        BadScript{"EndWithoutTime", "end\n", "line 1: expected: end MILLISECONDS"},
        BadScript{"OnlyCommentsAndBlanks", "# a note\n\n   \n",
                  "neither an input script nor a recording: it holds nothing but blank lines and comments"},
        BadScript{"HugeTime", "99999999999999 z\n",
                  "line 1: the time \"99999999999999\" is later than a day of play (at most 86400000 ms)"},
        // Numbers by the rule of recordings: a sign nowhere, a day of play at most.
        BadScript{"SignedSeed", "seed +5\n", "line 1: expected: seed NUMBER"},
        BadScript{"SignedTime", "+500 z\n", "line 1: expected a time in milliseconds, seed, or end: \"+500\""},
        BadScript{"EndPastADay", "end 31536000000\n",
                  "line 1: end \"31536000000\" is later than a day of play (at most 86400000 ms)"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

}  // namespace
