// xdg_folders_test.cpp -- the player's configuration folder from XDG_CONFIG_HOME and HOME: an absolute
// variable wins, anything else falls back to HOME, and nothing to fall back on is empty.
#include "platform/system/xdg_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets an environment variable for the test's length; nullptr unsets it.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~Environment() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

struct FolderCase {
  const char* name;
  const char* configHome;
  const char* home;
  const char* expected;
};

class XdgFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(XdgFolders, FollowTheBaseDirectoryRules) {
  const FolderCase& c = GetParam();
  Environment variable("XDG_CONFIG_HOME", c.configHome), home("HOME", c.home);
  EXPECT_EQ(xdg_folders::ConfigHome(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Variables, XdgFolders,
                         ::testing::Values(FolderCase{"Named", "/x/config", "/home/p", "/x/config"},
                                           FolderCase{"FromHome", nullptr, "/home/p", "/home/p/.config"},
                                           // A relative or empty one is to be ignored.
                                           FolderCase{"Relative", "relative/config", "/home/p", "/home/p/.config"},
                                           FolderCase{"Empty", "", "/home/p", "/home/p/.config"},
                                           FolderCase{"NoHome", nullptr, nullptr, ""},
                                           FolderCase{"RelativeHome", nullptr, "home/p", ""}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
