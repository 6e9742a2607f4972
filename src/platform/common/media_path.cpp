// media_path.cpp -- where the media folder is, and how the game's backslash paths map onto it.
//
// The game names its files "media\x.bmp", relative to the working directory. A player who starts the
// game from elsewhere still expects it to find its pictures, so the folder is also looked for beside
// the executable and in the installed data folder.
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/common/kit_common.h"

#ifndef ZORB_DATADIR
#define ZORB_DATADIR ""
#endif

namespace kit {
namespace {

namespace fs = std::filesystem;

std::string mediaRoot = "media";
std::optional<std::string> requestedRoot;
bool mediaFound = true;

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

void SetMediaRoot(const std::string& folder) {
  requestedRoot = folder.empty() ? std::nullopt : std::optional<std::string>(folder);
}
std::string MediaRoot() { return mediaRoot; }
bool MediaFolderFound() { return mediaFound; }

void FindMediaRoot() {
  mediaFound = true;
  if (requestedRoot) {
    mediaRoot = *requestedRoot;
    if (!IsFolder(mediaRoot)) {
      Complain("media folder " + mediaRoot + " not found; the game runs without pictures and sound");
      mediaFound = false;
    }
    return;
  }
  std::vector<fs::path> candidates = {fs::path("media")};
  std::string exeDir = backend::ExecutableDir();
  if (!exeDir.empty()) candidates.push_back(fs::path(exeDir) / "media");
  if (std::string(ZORB_DATADIR).size() > 0) candidates.push_back(fs::path(ZORB_DATADIR) / "media");
  for (const fs::path& candidate : candidates) {
    if (IsFolder(candidate)) {
      mediaRoot = candidate.string();
      return;
    }
  }
  std::string looked;
  for (const fs::path& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate.string();
  Complain("no media folder found (looked in " + looked + "); the game runs without pictures and sound");
  mediaRoot = "media";
  mediaFound = false;
}

std::string MapPath(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  const std::string prefix = "media/";
  if (p.compare(0, prefix.size(), prefix) == 0) return mediaRoot + "/" + p.substr(prefix.size());
  return p;
}

}  // namespace kit
