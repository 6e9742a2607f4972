// xdg_folders_test.cpp -- the player's base folders from XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and
// HOME: an absolute variable wins, anything else falls back to HOME, and nothing to fall back on is empty.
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
  const char* variable;  // XDG_CONFIG_HOME, XDG_CACHE_HOME or XDG_DATA_HOME
  const char* value;
  const char* home;
  std::string (*folder)();
  const char* expected;
};

class XdgFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(XdgFolders, FollowTheBaseDirectoryRules) {
  const FolderCase& c = GetParam();
  Environment variable(c.variable, c.value), home("HOME", c.home);
  EXPECT_EQ(c.folder(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, XdgFolders,
    ::testing::Values(
        FolderCase{"Config", "XDG_CONFIG_HOME", "/x/config", "/home/p", xdg::ConfigHome, "/x/config"},
        FolderCase{"ConfigFromHome", "XDG_CONFIG_HOME", nullptr, "/home/p", xdg::ConfigHome, "/home/p/.config"},
        FolderCase{"Cache", "XDG_CACHE_HOME", "/x/cache", "/home/p", xdg::CacheHome, "/x/cache"},
        // A relative one is to be ignored.
        FolderCase{"RelativeCache", "XDG_CACHE_HOME", "relative/cache", "/home/p", xdg::CacheHome, "/home/p/.cache"},
        FolderCase{"DataFromHome", "XDG_DATA_HOME", "", "/home/p", xdg::DataHome, "/home/p/.local/share"},
        FolderCase{"NoHome", "XDG_CACHE_HOME", nullptr, nullptr, xdg::CacheHome, ""},
        FolderCase{"RelativeHome", "XDG_CONFIG_HOME", nullptr, "home/p", xdg::ConfigHome, ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
