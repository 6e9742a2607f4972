// media_folder_test.cpp -- the shipped media folder holds exactly the files by which the kit tells the
// game's media folder from any other folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/common/kit_common.h"

namespace {

TEST(MediaFolder, ShipsExactlyTheFilesTheKitLooksFor) {
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZORB_SOURCE_DIR) + "/media")) {
    shipped.insert(entry.path().filename().string());
  }
  const std::set<std::string> known(kit::MediaFiles().begin(), kit::MediaFiles().end());
  EXPECT_EQ(shipped, known);
  EXPECT_EQ(known.size(), kit::MediaFiles().size()) << "a name is listed twice";
}

}  // namespace
