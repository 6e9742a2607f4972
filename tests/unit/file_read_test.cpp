// file_read_test.cpp -- how FileRead_gets splits a file into lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace {

std::vector<std::string> SplitLines(const std::string& bytes) {
  // One file per process: ctest runs the cases side by side.
  std::string path =
      (std::filesystem::temp_directory_path() / ("zorb_file_read_test_" + std::to_string(::getpid()) + ".bin"))
          .string();
  // Binary mode keeps CR and LF exactly as the case gives them.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::vector<std::string> lines;
  int handle = FileRead_open(path.c_str(), 0);
  EXPECT_NE(handle, 0);
  char buffer[1024];
  // The cap of 100 ends the loop even if the end of file is never reported; no case expects more
  // than three lines.
  while (!FileRead_eof(handle) && lines.size() < 100) {
    // With 1023 passed as the size, the cases expect at most 1022 bytes in a line.
    FileRead_gets(buffer, 1023, handle);
    lines.emplace_back(buffer);
  }
  FileRead_close(handle);
  std::filesystem::remove(path);
  return lines;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, SplitsAsLevelFilesExpect) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitLines(c.bytes), c.lines);
}

const std::string kSjisPair = "\x83\x5E";  // a Shift_JIS katakana

// A line that reaches 1022 bytes is cut before its CR LF is seen, so that CR LF then ends an empty
// line. A lead byte takes the next byte with it, even a CR: in "a\x83\r\nb" the LF is left alone
// and ends nothing. After 1021 ones a pair would make 1023 bytes, so both its bytes move to the
// next line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitting,
    ::testing::Values(
        SplitCase{"CrLf", "0101\r\n1010\r\n", {"0101", "1010"}},
        SplitCase{"NoFinalCrLf", "0101\r\n1010", {"0101", "1010"}},
        SplitCase{"LoneLfIsAByte", "01\n10\r\n2", {"01\n10", "2"}},
        SplitCase{"LoneCrIsAByte", "01\r10\r\r\n", {"01\r10\r"}}, SplitCase{"EmptyLines", "\r\n\r\nab", {"", "", "ab"}},
        SplitCase{"EmptyFile", "", {}}, SplitCase{"LfOnlyFileIsOneLine", "0000\n1111\n", {"0000\n1111\n"}},
        SplitCase{"LongLineSplitsAt1022", Repeat('1', 1030) + "\r\n", {Repeat('1', 1022), Repeat('1', 8)}},
        SplitCase{"Exactly1022ThenCrLfGivesAnEmptyLine", Repeat('1', 1022) + "\r\nx", {Repeat('1', 1022), "", "x"}},
        SplitCase{"LeadByteKeepsItsPartner", "a\x83\r\nb", {"a\x83\r\nb"}},
        SplitCase{"PairStraddlingTheLimitStartsTheNextLine",
                  Repeat('1', 1021) + kSjisPair + "\r\n",
                  {Repeat('1', 1021), kSjisPair}},
        SplitCase{"LeadByteAtEndOfFile", "ab\x83", {"ab\x83"}}, SplitCase{"CrAtEndOfFile", "ab\r", {"ab\r"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(FileRead, MissingFileGivesZero) { EXPECT_EQ(FileRead_open("/nonexistent/zorb/map9.txt", 0), 0); }

TEST(FileRead, GetsAtEndReturnsMinusOneAndAnEmptyString) {
  std::string path =
      (std::filesystem::temp_directory_path() / ("zorb_file_read_empty_" + std::to_string(::getpid()) + ".bin"))
          .string();
  // Opening for writing and closing at once leaves a file of zero bytes.
  std::fclose(std::fopen(path.c_str(), "wb"));
  int handle = FileRead_open(path.c_str(), 0);
  ASSERT_NE(handle, 0);
  // The end is reported before any read, which is why SplitLines gives no lines for an empty file.
  EXPECT_NE(FileRead_eof(handle), 0);
  // The buffer starts non-empty, so the empty string checked below must have been written by the
  // call.
  char buffer[8] = "junk";
  EXPECT_EQ(FileRead_gets(buffer, sizeof buffer, handle), -1);
  EXPECT_STREQ(buffer, "");
  FileRead_close(handle);
  std::filesystem::remove(path);
}

}  // namespace
