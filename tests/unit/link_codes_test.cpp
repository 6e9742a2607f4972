// link_codes_test.cpp -- the codes that carry a level or a recorded game in a link: every level and every
// recorded game comes back whole, within its size, and every damaged code is refused with its reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "game_fixture.h"
#include "level_check/level_check.h"
#include "links/bit_coder.h"
#include "links/code_text.h"
#include "links/level_code.h"
#include "links/recording_code.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/level_cells.h"
#include "replay/script.h"
#include "replay/trace.h"

namespace zorb_test {
namespace {

std::string ReadFile(const std::string& path) {
  std::string text, why;
  EXPECT_TRUE(files::ReadWhole(path, 64 << 20, text, why)) << path << ": " << why;
  return text;
}

bool UrlSafe(const std::string& code) {
  return code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string::npos;
}

// A level of one cell kind throughout.
std::string Uniform(char cell) { return std::string(level_cells::kCells, cell); }

// The level of a level file, as the game's loader reads it.
std::string CellsOfFile(const std::string& path) { return level_check::CheckLevel(ReadFile(path)).Cells(); }

// Cells drawn from the digits given, at random but the same every run.
std::string RandomCells(const std::string& digits, unsigned seed) {
  std::mt19937 chance(seed);
  std::string cells;
  for (int i = 0; i < level_cells::kCells; ++i) cells += digits[chance() % digits.size()];
  return cells;
}

struct LevelCase {
  std::string name;
  std::string cells;
};

class LevelCodes : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelCodes, GiveBackEveryCellWithinTheirSizeAlsoFromALink) {
  const std::string& cells = GetParam().cells;
  ASSERT_TRUE(level_cells::AreLevelCells(cells));
  const std::string code = links::LevelCode(cells);
  EXPECT_LE(code.size(), links::kLongestLevelCode);
  EXPECT_TRUE(UrlSafe(code)) << code;
  for (const std::string& text : {code, "https://zorbgame.example/play/#level=" + code, "#level=" + code}) {
    std::string back, why;
    ASSERT_TRUE(links::DecodeLevelCode(text, back, why)) << why;
    EXPECT_EQ(back, cells);
  }
}

std::vector<LevelCase> LevelCases() {
  std::vector<LevelCase> cases;
  for (char cell = '0'; cell <= '9'; ++cell) cases.push_back({std::string("All") + cell, Uniform(cell)});
  for (int level = 1; level <= 4; ++level) {
    cases.push_back({"Shipped" + std::to_string(level),
                     CellsOfFile(std::string(ZORB_SOURCE_DIR) + "/media/map" + std::to_string(level) + ".txt")});
  }
  // Files the loader reads otherwise than they look: their code holds the level as the game plays it.
  cases.push_back({"LfOnlyFile", CellsOfFile(FixturePath("levels/lf_only.txt"))});
  cases.push_back({"FileWithByteOrderMark", CellsOfFile(FixturePath("levels/bom.txt"))});
  // Levels no learning helps: these take the packed form, the longest there is.
  cases.push_back({"EveryDigitAtRandom", RandomCells("0123456789", 1)});
  cases.push_back({"RareDigitsAtRandom", RandomCells("2345678923456789", 2)});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCodes, ::testing::ValuesIn(LevelCases()), CaseName());

TEST(LevelCodeSize, TheGamesOwnLevelsTakeAboutSixtyCharactersAndNoLevelMoreThan176) {
  for (int level = 1; level <= 4; ++level) {
    const std::string path = std::string(ZORB_SOURCE_DIR) + "/media/map" + std::to_string(level) + ".txt";
    EXPECT_LE(links::LevelCode(CellsOfFile(path)).size(), 70u) << path;
  }
  size_t longest = 0;
  for (unsigned seed = 0; seed < 200; ++seed) {
    longest = std::max(longest, links::LevelCode(RandomCells("0123456789", seed)).size());
  }
  EXPECT_LE(longest, 176u);
}

// A packed level's code, made by hand: every group of three cells 111 but one, at the first or the last
// place, which holds the number given (ten bits hold up to 1023; only 0 to 999 are three cells).
std::string PackedCodeWithGroup(int group, uint64_t number) {
  constexpr int kGroups = level_cells::kCells / 3;
  links::BitEncoder encoder;
  encoder.EncodeEven(true);  // the packed form
  for (int g = 0; g < kGroups; ++g) encoder.EncodeBits(g == group ? number : 111, 10);
  return links::WrapCode(links::CodeKind::kLevel, links::kLevelCodeVersion, encoder.Finish());
}

TEST(PackedLevelCodes, TakeEveryGroupUpTo999AndNoneAbove) {
  const int last = level_cells::kCells / 3 - 1;
  for (const int group : {0, last}) {
    for (const uint64_t number : {0u, 1u, 998u, 999u, 1000u, 1001u, 1023u}) {
      SCOPED_TRACE("group " + std::to_string(group) + ": " + std::to_string(number));
      std::string cells, why;
      const bool read = links::DecodeLevelCode(PackedCodeWithGroup(group, number), cells, why);
      ASSERT_EQ(read, number <= 999) << why;
      if (!read) {
        EXPECT_EQ(why, "the code is damaged: it holds no level");
        continue;
      }
      char digits[4];
      std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(number));
      std::string expected(level_cells::kCells, '1');
      expected.replace(static_cast<size_t>(group) * 3, 3, digits);
      EXPECT_EQ(cells, expected);
    }
  }
}

// A code of the right frame around any payload: what a newer zorb, or a careful forger, would make.
std::string Framed(links::CodeKind kind, char version, size_t payloadBytes) {
  return links::WrapCode(kind, version, std::vector<uint8_t>(payloadBytes, 0x5A));
}

std::string ShippedLevelCode() {
  return links::LevelCode(CellsOfFile(std::string(ZORB_SOURCE_DIR) + "/media/map1.txt"));
}

std::string WithCharacterChanged(std::string code, size_t at) {
  code[at] = code[at] == 'A' ? 'B' : 'A';
  return code;
}

struct BadCode {
  std::string name;
  std::string text;
  std::string reason;
};

class BadLevelCodes : public ::testing::TestWithParam<BadCode> {};

TEST_P(BadLevelCodes, AreRefusedWithTheirReason) {
  std::string cells, why;
  EXPECT_FALSE(links::DecodeLevelCode(GetParam().text, cells, why));
  EXPECT_EQ(why.substr(0, GetParam().reason.size()), GetParam().reason) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadLevelCodes,
    ::testing::Values(
        BadCode{"Empty", "", "the code is empty"},
        BadCode{"EmptyInALink", "https://zorbgame.example/#level=", "the code is empty"},
        BadCode{"Cut", ShippedLevelCode().substr(0, ShippedLevelCode().size() - 7),
                "the code is not whole: a part of it is cut off, or something is added"},
        BadCode{"CutToAFewCharacters", ShippedLevelCode().substr(0, 4), "the code is cut short"},
        BadCode{"OneCharacterChanged", WithCharacterChanged(ShippedLevelCode(), 20),
                "the code has been changed: its check does not match"},
        BadCode{"CheckChanged", WithCharacterChanged(ShippedLevelCode(), ShippedLevelCode().size() - 1),
                "the code has been changed: its check does not match"},
        BadCode{"VersionChanged", "2" + ShippedLevelCode().substr(1),
                "the code has been changed: its check does not match"},
        BadCode{"UnknownVersion", Framed(links::CodeKind::kLevel, '7', 40),
                "the code is of version 7, which this zorb does not know (a newer zorb made it)"},
        BadCode{"TooLong", Framed(links::CodeKind::kLevel, '1', 200),
                "the code is too long: 273 characters, where the code of a level has at most 220"},
        BadCode{"NotUrlSafe", ShippedLevelCode().substr(0, 9) + "%2F" + ShippedLevelCode().substr(9),
                "character 10 of the code, \"%\", is not one a code is written with"},
        BadCode{"Space", ShippedLevelCode() + " ",
                "character " + std::to_string(ShippedLevelCode().size() + 1) + " of the code, \" \", is not one"},
        // Pasted characters past ASCII are quoted as the player sees them; a byte no character begins with
        // is not.
        BadCode{"Emoji", ShippedLevelCode().substr(0, 9) + "\xF0\x9F\x98\x80" + ShippedLevelCode().substr(9),
                "character 10 of the code, \"\xF0\x9F\x98\x80\" (U+1F600), is not one a code is written with"},
        BadCode{"NoBreakSpace", ShippedLevelCode().substr(0, 3) + "\xC2\xA0" + ShippedLevelCode().substr(3),
                "character 4 of the code, \"\xC2\xA0\" (U+00A0), is not one"},
        BadCode{"CutCharacter", ShippedLevelCode().substr(0, 3) + "\xE3\x81" + ShippedLevelCode().substr(3),
                "character 4 of the code, an unprintable byte, is not one"},
        BadCode{"Control", ShippedLevelCode().substr(0, 3) + "\xC2\x85" + ShippedLevelCode().substr(3),
                "character 4 of the code, an unprintable byte, is not one"},
        BadCode{"RecordedGamesCode", Framed(links::CodeKind::kRecording, '1', 40),
                "this is the code of a recorded game, not of a level"},
        BadCode{"LinkToWatch", "https://zorbgame.example/#watch=" + ShippedLevelCode(),
                "the link is to watch a game (#watch=), not to a level (#level=)"},
        BadCode{"LinkWithoutALevel", "https://zorbgame.example/#make", "the link carries no level (#level=...)"}),
    CaseName());

// Plays the input script through the game, recording it in memory and tracing every frame; the trace's
// bytes, and the recording's text.
struct Played {
  std::string trace;
  std::string recording;
};

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zorb_link_codes_" + std::to_string(getpid()) + "_" + name))
      .string();
}

std::string TraceOfWholeGame(const std::string& media) {
  game = GameState{};
  kit::SetMediaRoot(media);
  const std::string path = TempPath("trace");
  files::Output out;
  EXPECT_TRUE(out.Open(path));
  replay::Trace trace(&out, headless::NowMicros);
  kit::SetObserver(&trace);
  ::testing::internal::CaptureStderr();  // the replays' media folder holds levels alone
  WinMain();
  ::testing::internal::GetCapturedStderr();
  kit::SetObserver(nullptr);
  kit::SetMediaRoot("");
  EXPECT_TRUE(out.Close());
  const std::string text = ReadFile(path);
  std::filesystem::remove(path);
  return text;
}

Played PlayScript(const std::string& scriptPath, const std::string& media) {
  replay::ParsedScript script;
  std::string why;
  EXPECT_TRUE(replay::ParseScript(ReadFile(scriptPath), script, why)) << why;
  kit::SetRandomSeed(script.seed);
  headless::SetScript(script.input);
  kit::RecordToMemory();
  Played played;
  played.trace = TraceOfWholeGame(media);
  played.recording = kit::RecordedSoFar();
  headless::SetScript({});
  return played;
}

std::string ReplayTrace(const kit::Recording& recording, const std::string& media) {
  kit::StartReplay(recording);
  const std::string trace = TraceOfWholeGame(media);
  kit::SetPlayerLevel("", "");
  return trace;
}

class RecordingCodes : public ::testing::TestWithParam<std::string> {};

// Each game of tests/replays, recorded: its code, decoded, replays to the same trace, byte for byte.
TEST_P(RecordingCodes, ReplayToTheRecordingsOwnTrace) {
  const std::string replays = std::string(ZORB_SOURCE_DIR) + "/tests/replays/";
  const Played played = PlayScript(replays + GetParam() + ".script", replays + "media");
  kit::Recording recording, decoded;
  std::string why, code;
  ASSERT_TRUE(kit::ParseRecording(played.recording, recording, why)) << why;
  ASSERT_TRUE(links::RecordingCode(recording, code, why)) << why;
  EXPECT_TRUE(UrlSafe(code));
  EXPECT_LE(code.size(), 100u) << "a game of seconds takes a few dozen characters";
  ASSERT_TRUE(links::DecodeRecordingCode("https://zorbgame.example/#watch=" + code, decoded, why)) << why;
  EXPECT_EQ(ReplayTrace(decoded, replays + "media"), ReplayTrace(recording, replays + "media"));
}

INSTANTIATE_TEST_SUITE_P(Replays, RecordingCodes,
                         ::testing::Values("clear", "close_in_title_wait", "death", "quit_from_dot_count"));

// A game of two minutes won on level 1, with a key pressed or let go about six times a second: its link
// fits in 2,000 characters with room for the page's address, and brings the game back whole.
TEST(RecordingCodeSize, ATwoMinuteWinOnLevelOneFitsInALink) {
  const Played played =
      PlayScript(FixturePath("games/level1_two_minutes.script"), std::string(ZORB_SOURCE_DIR) + "/media");
  EXPECT_NE(played.trace.find("\"scene\":9"), std::string::npos) << "the game is won";
  const size_t lastLine = played.trace.rfind("{\"frame\"");
  EXPECT_GE(std::stod(played.trace.substr(played.trace.find("\"ms\":", lastLine) + 5)), 120'000.0);
  kit::Recording recording, decoded;
  std::string why, code;
  ASSERT_TRUE(kit::ParseRecording(played.recording, recording, why)) << why;
  ASSERT_TRUE(links::RecordingCode(recording, code, why)) << why;
  EXPECT_LE(std::string("https://zorbgame.github.io/zorb/#watch=").size() + code.size(), 2000u);
  ASSERT_TRUE(links::DecodeRecordingCode(code, decoded, why)) << why;
  const std::string media = std::string(ZORB_SOURCE_DIR) + "/media";
  EXPECT_EQ(ReplayTrace(decoded, media), ReplayTrace(recording, media));
}

// Links once shared keep opening: codes of version 1 as this zorb made them, for level 1 and for the game
// of tests/replays/death (kept there as death.rec too).
TEST(OlderCodes, StillOpen) {
  std::string cells, why;
  ASSERT_TRUE(links::DecodeLevelCode("1gBTXpaj-Du-xisFYA8oAlF-njt5OmZv8ASnnMob5zUT1GIsJwNOsY", cells, why)) << why;
  EXPECT_EQ(cells, CellsOfFile(std::string(ZORB_SOURCE_DIR) + "/media/map1.txt"));
  kit::Recording decoded, recorded;
  ASSERT_TRUE(links::DecodeRecordingCode("1-KxaJzZnGrJblb1fGB1UI14kqzvPPXZBrjG_P7bAkR-TrEgga6bC0rWeu", decoded, why))
      << why;
  const std::string replays = std::string(ZORB_SOURCE_DIR) + "/tests/replays/";
  ASSERT_TRUE(kit::ParseRecording(ReadFile(replays + "death.rec"), recorded, why)) << why;
  EXPECT_EQ(ReplayTrace(decoded, replays + "media"), ReplayTrace(recorded, replays + "media"));
}

// A recording of a game on the player's level: the code carries the level.
TEST(RecordingCodeLevel, TheCodeCarriesThePlayersLevel) {
  kit::Recording recording;
  recording.seed = 1734567890123;
  recording.level = CellsOfFile(std::string(ZORB_SOURCE_DIR) + "/media/map3.txt");
  recording.streams[1] = {{0, 31}, {16, 60}, {0, 24}, {8192, 1}};
  std::string code, why;
  ASSERT_TRUE(links::RecordingCode(recording, code, why)) << why;
  kit::Recording decoded;
  ASSERT_TRUE(links::DecodeRecordingCode(code, decoded, why)) << why;
  EXPECT_EQ(kit::RecordingText(decoded), kit::RecordingText(recording));
}

// A payload that claims more runs than a code may hold, framed as a good code would be.
std::string CodeClaimingRuns(uint64_t runs) {
  links::BitEncoder encoder;
  encoder.EncodeBits(1, 7);  // a one-bit seed
  encoder.EncodeBits(1, 1);
  encoder.EncodeEven(false);  // no level
  links::NumberModel counts;
  for (int s = 0; s < kit::kRecordingStreamCount; ++s) counts.Encode(encoder, (s == 1 ? runs : 0) + 1);
  return links::WrapCode(links::CodeKind::kRecording, '1', encoder.Finish());
}

// A payload of one run in one stream, of nothing held (the first answer every stream expects), as the
// encoder codes it: the place of the answer, then the count, each in a model of its own.
std::string CodeOfOneRun(int stream, uint64_t count) {
  links::BitEncoder encoder;
  encoder.EncodeBits(1, 7);  // a one-bit seed
  encoder.EncodeBits(1, 1);
  encoder.EncodeEven(false);  // no level
  links::NumberModel runs;
  for (int s = 0; s < kit::kRecordingStreamCount; ++s) runs.Encode(encoder, (s == stream ? 1 : 0) + 1);
  links::BitModel atTheLatestAnswer;
  encoder.Encode(true, atTheLatestAnswer);
  links::NumberModel length;
  length.Encode(encoder, count);
  return links::WrapCode(links::CodeKind::kRecording, '1', encoder.Finish());
}

// A short code must not unpack into weeks of replay: a run of a day of play is read, one more is not.
TEST(RecordingCodeBounds, ARunOfMoreThanADayIsRefused) {
  kit::Recording recording;
  std::string why;
  ASSERT_TRUE(links::DecodeRecordingCode(CodeOfOneRun(0, kit::kMostAnswersOfAStream), recording, why)) << why;
  EXPECT_EQ(recording.streams[0].at(0).count, kit::kMostAnswersOfAStream);
  ASSERT_TRUE(links::DecodeRecordingCode(CodeOfOneRun(2, kit::kMostPassesOfTheLoop), recording, why)) << why;
  for (const auto& [stream, count] :
       {std::pair{0, kit::kMostAnswersOfAStream + 1}, std::pair{2, kit::kMostPassesOfTheLoop + 1},
        std::pair{1, (int64_t{1} << 40) - 1}}) {
    SCOPED_TRACE(count);
    const std::string code = CodeOfOneRun(stream, static_cast<uint64_t>(count));
    EXPECT_LT(code.size(), 64u);
    EXPECT_FALSE(links::DecodeRecordingCode(code, recording, why));
    EXPECT_EQ(why.rfind("the code holds more than any game: its ", 0), 0u) << why;
  }
  // Nor is such a code made.
  recording = kit::Recording{};
  recording.streams[1] = {{0, kit::kMostAnswersOfAStream}, {16, 1}};
  std::string code;
  EXPECT_FALSE(links::RecordingCode(recording, code, why));
  EXPECT_EQ(why,
            "the recording is longer than any game: its J runs would play for more than a day: over 90000001 "
            "answers, where a day of play gives at most 90000000");
}

std::string ShortGameCode() {
  kit::Recording recording;
  recording.streams[0] = {{0, 500}, {-1, 1}};
  recording.streams[1] = {{0, 100}, {16, 30}, {0, 370}};
  std::string code, why;
  EXPECT_TRUE(links::RecordingCode(recording, code, why)) << why;
  return code;
}

class BadRecordingCodes : public ::testing::TestWithParam<BadCode> {};

TEST_P(BadRecordingCodes, AreRefusedWithTheirReason) {
  kit::Recording recording;
  std::string why;
  EXPECT_FALSE(links::DecodeRecordingCode(GetParam().text, recording, why));
  EXPECT_EQ(why.substr(0, GetParam().reason.size()), GetParam().reason) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadRecordingCodes,
    ::testing::Values(
        BadCode{"Empty", "", "the code is empty"},
        BadCode{"Cut", ShortGameCode().substr(0, ShortGameCode().size() - 2),
                "the code is not whole: a part of it is cut off, or something is added"},
        BadCode{"OneCharacterChanged", WithCharacterChanged(ShortGameCode(), 5),
                "the code has been changed: its check does not match"},
        BadCode{"UnknownVersion", Framed(links::CodeKind::kRecording, 'B', 30),
                "the code is of version B, which this zorb does not know (a newer zorb made it)"},
        BadCode{"TooLong", std::string(links::kLongestRecordingCode + 1, 'A'), "the code is too long: 2000001"},
        BadCode{"NotUrlSafe", ShortGameCode() + "=",
                "character " + std::to_string(ShortGameCode().size() + 1) + " of the code, \"=\", is not one"},
        BadCode{"LevelsCode", ShippedLevelCode(), "this is the code of a level, not of a recorded game"},
        BadCode{"LinkToALevel", "https://zorbgame.example/#level=" + ShortGameCode(),
                "the link is to a level (#level=), not to watch a game (#watch=)"},
        // A few characters that would unpack into millions of runs are refused from their counts alone.
        BadCode{"UnpacksIntoTooMuch", CodeClaimingRuns(5'000'000),
                "the code would unpack into 5000000 runs of answers; a code holds at most 1000000"}),
    CaseName());

}  // namespace
}  // namespace zorb_test
