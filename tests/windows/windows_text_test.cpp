// windows_text_test.cpp -- UTF-8 to UTF-16 and back, and names of files made that way, checked where the
// ANSI code page is not UTF-8: this executable has no manifest that would make it so (zorb.exe's does, on
// Windows 10 1903 and later), so a conversion through the ANSI code page shows here.
#include "platform/system/windows_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/system/windows_api.h"

namespace {

TEST(WindowsText, RunsWhereTheAnsiCodePageIsNotUtf8) {
  // Else every test below could pass through the ANSI code page.
  EXPECT_NE(GetACP(), static_cast<UINT>(CP_UTF8));
}

TEST(WindowsText, WidenAndNarrowAreUtf8AndUtf16) {
  struct Case {
    const char* what;
    std::string utf8;
    std::wstring utf16;
  };
  const Case cases[] = {
      {"ASCII", "map1.txt", L"map1.txt"},
      {"a letter the ANSI code page has", "Zo\xC3\xAB", L"Zo\u00EB"},
      {"kana", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80",
       L"\u30B2\u30FC\u30E0 \u30D5\u30A9\u30EB\u30C0"},
      {"outside the BMP: a surrogate pair", "\xF0\x9F\x8E\xAE", L"\U0001F3AE"},
      {"nothing", "", L""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(windows_text::Widen(c.utf8) == c.utf16) << c.what;
    EXPECT_EQ(windows_text::Narrow(c.utf16), c.utf8) << c.what;
  }
  // What cannot be converted becomes U+FFFD, never a loss of what follows.
  EXPECT_TRUE(windows_text::Widen("a\xFF"
                                  "b") ==
              L"a\uFFFD"
              "b");
  EXPECT_EQ(windows_text::Narrow(std::wstring(L"a") + wchar_t(0xD800) + L"b"),
            "a\xEF\xBF\xBD"
            "b");
}

// A file written through files.h under a name of kana is found under that name by the wide API.
TEST(WindowsText, FilesAreNamedInUtf16FromTheirUtf8Names) {
  const std::wstring folder = std::filesystem::temp_directory_path().wstring() + L"\\zorb_text_\u30B2\u30FC\u30E0";
  std::filesystem::create_directories(folder);
  const std::string name = windows_text::Narrow(folder) + "\\\xE8\xBF\xB7\xE8\xB7\xAF \xE3\x82\x81.txt";  // 迷路 め
  ASSERT_TRUE(files::WriteWhole(name, "01", 2));
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*.txt").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_TRUE(std::wstring(found.cFileName) == L"\u8FF7\u8DEF \u3081.txt");
  std::string read, why;
  EXPECT_TRUE(files::ReadWhole(name, 16, read, why)) << why;
  EXPECT_EQ(read, "01");
  std::filesystem::remove_all(folder);
}

}  // namespace
