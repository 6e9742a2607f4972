// media_path.cpp -- where the media folder is, and how the game's backslash paths map onto it.
//
// The game names its files "media\x.bmp", relative to the working directory. A player who starts the
// game from elsewhere still expects it to find its pictures, so the folder is also looked for beside
// the executable and in the data folder of an install, found from the executable's folder so that an
// installed tree works wherever it is moved. A folder counts only when it holds one of the game's
// files: started from /, the system's /media mount folder is not the game's.
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/common/kit_common.h"
#include "platform/system/executable_dir.h"

// The installed data folder relative to the installed executable's folder (e.g. "../share/zorb"); none
// where the game lives in one folder.
#ifndef ZORB_DATA_FROM_BINDIR
#define ZORB_DATA_FROM_BINDIR ""
#endif

namespace kit {

const std::array<const char*, 29> kMediaFiles = {
    "I-1-1hidari.bmp", "I-5-1-0.bmp",  "I-5-1.bmp",   "I-5-2-0.bmp", "I-5-2.bmp",  "I-5-3-0.bmp",
    "I-5-3.bmp",       "I-5-4-0.bmp",  "I-5-4.bmp",   "clear.bmp",   "dokann.bmp", "haikei.bmp",
    "hosi.bmp",        "kagikabe.bmp", "kesu.bmp",    "key.bmp",     "over.bmp",   "renga.bmp",
    "taitoru.bmp",     "tama.bmp",     "tekikun.bmp", "zorb1.bmp",   "zorb2.bmp",  "zorb3.bmp",
    "bakuhatu.mp3",    "map1.txt",     "map2.txt",    "map3.txt",    "map4.txt"};

namespace {

namespace fs = std::filesystem;

std::string mediaRoot = "media";
std::optional<std::string> requestedRoot;
bool mediaFound = true;

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool HoldsGameFiles(const fs::path& folder) {
  for (const char* name : kMediaFiles) {
    std::error_code ec;
    if (fs::is_regular_file(folder / name, ec)) return true;
  }
  return false;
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
  const std::string exeDir = os::ExecutableDir();
  const std::string dataFromBindir = ZORB_DATA_FROM_BINDIR;
  if (!exeDir.empty()) {
    candidates.push_back(fs::path(exeDir) / "media");
    if (!dataFromBindir.empty()) candidates.push_back((fs::path(exeDir) / dataFromBindir / "media").lexically_normal());
  }
  for (const fs::path& candidate : candidates) {
    if (HoldsGameFiles(candidate)) {
      mediaRoot = candidate.string();
      return;
    }
  }
  std::string looked;
  for (const fs::path& candidate : candidates) looked.append(looked.empty() ? "" : ", ").append(candidate.string());
  Complain("no media folder with the game's files found (looked in " + looked +
           "); the game runs without pictures and sound");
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
