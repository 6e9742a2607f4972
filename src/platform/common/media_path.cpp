// media_path.cpp -- where the media folder is, and how the game's backslash paths map onto it.
//
// The game names its files "media\x.bmp", relative to the working directory. A player who starts the
// game from elsewhere still expects it to find its pictures, so the folder is also looked for beside
// the executable and in the data folder of an install, found from the executable's folder so that an
// installed tree works wherever it is moved. A folder counts only when it holds the game's files: started
// from /, the system's /media mount folder is not the game's, and a working folder whose media/ holds a
// level of the player's own gives way to the whole folder beside the program. Where no folder is whole
// the one holding most is taken, and until the game reads its first key the screen says in one line what
// it lacks (as stderr says for each file), so that a black title or an empty maze has its reason in sight;
// what else the game plays on without (no sound) is said in a line below it.
// A folder named by a tool (SetMediaRoot) is taken as it is.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/common/kit_common.h"
#include "platform/common/kit_state.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/system/executable_dir.h"
#include "shell/media_files.h"

// The installed data folder relative to the installed executable's folder (e.g. "../share/zorb"); none
// where the game lives in one folder.
#ifndef ZORB_DATA_FROM_BINDIR
#define ZORB_DATA_FROM_BINDIR ""
#endif

namespace kit {

std::string GameLevelFile(int level) {
  char path[32];
  std::snprintf(path, sizeof path, kLevelFileFormat, level);
  return path;
}

const std::vector<std::string>& MediaFiles() {
  // In the order the title's note names what a folder lacks: the pictures by name, the sound, the levels.
  static const std::vector<std::string> names = [] {
    // The game names each file "media\\NAME".
    const auto name = [](const std::string& path) { return path.substr(path.find('\\') + 1); };
    const auto isPicture = [](const std::string& file) { return file.ends_with(".bmp"); };
    std::vector<std::string> all;
    for (const char* path : kPicturesAndSound) all.push_back(name(path));
    std::stable_partition(all.begin(), all.end(), isPicture);
    std::sort(all.begin(), std::partition_point(all.begin(), all.end(), isPicture));
    for (int level = 1; level <= kLevelCount; ++level) all.push_back(name(GameLevelFile(level)));
    return all;
  }();
  return names;
}

namespace {

namespace fs = std::filesystem;

using files::PathOf;
using files::TextOf;

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The note's line holds 63 characters; a longer list ends with how many more are missing.
constexpr size_t kNoteCharacters = 63;

// The game's files the folder lacks.
std::vector<std::string> MissingFrom(const fs::path& folder) {
  std::vector<std::string> missing;
  for (const std::string& name : MediaFiles()) {
    std::error_code ec;
    if (!fs::is_regular_file(folder / name, ec)) missing.emplace_back(name);
  }
  return missing;
}

std::string NoteOf(const std::vector<std::string>& missing) {
  std::string note = "media missing:";
  for (size_t i = 0; i < missing.size(); ++i) {
    const std::string more = " and " + std::to_string(missing.size() - i) + " more";
    const bool last = i + 1 == missing.size();
    if (note.size() + 1 + missing[i].size() + (last ? 0 : more.size() + 1) > kNoteCharacters) return note + more;
    note += (i == 0 ? " " : ", ") + missing[i];
  }
  return note;
}

}  // namespace

void SetMediaRoot(const std::string& folder) {
  state.settings.mediaFolder = folder.empty() ? std::nullopt : std::optional<std::string>(folder);
}
std::string MediaRoot() { return state.media.root; }
bool MediaFolderFound() { return state.media.found; }

void FindMediaRoot() {
  State::Media& media = state.media;
  if (state.settings.mediaFolder) {
    media.root = *state.settings.mediaFolder;
    if (!IsFolder(PathOf(media.root))) {
      messages::Say("media folder " + media.root + " not found; the game runs without pictures and sound");
      media.found = false;
    }
    return;
  }
  std::vector<fs::path> candidates = {fs::path("media")};
  const std::string exeDir = executable_dir::ExecutableDir();
  const std::string dataFromBindir = ZORB_DATA_FROM_BINDIR;
  if (!exeDir.empty()) {
    candidates.push_back(PathOf(exeDir) / "media");
    if (!dataFromBindir.empty()) candidates.push_back((PathOf(exeDir) / dataFromBindir / "media").lexically_normal());
  }
  // The first whole folder, else the first of those that lack fewest.
  std::optional<size_t> best;
  std::vector<std::string> bestMissing;
  for (size_t i = 0; i < candidates.size(); ++i) {
    std::vector<std::string> missing = MissingFrom(candidates[i]);
    if (missing.size() < MediaFiles().size() && (!best || missing.size() < bestMissing.size())) {
      best = i;
      bestMissing = std::move(missing);
      if (bestMissing.empty()) break;
    }
  }
  if (best) {
    media.root = TextOf(candidates[*best]);
    if (!bestMissing.empty()) media.note = NoteOf(bestMissing);
    return;
  }
  std::string looked;
  for (const fs::path& candidate : candidates) looked.append(looked.empty() ? "" : ", ").append(TextOf(candidate));
  messages::Say("no media folder with the game's files found (looked in " + looked +
                "); the game runs without pictures and sound");
  media.root = "media";
  media.found = false;
}

void DrawTitleNotes() {
  if (state.media.keyRead) return;
  int line = 0;
  if (!state.media.note.empty()) line = DrawNote(state.media.note, line);
  for (const std::string& note : messages::WindowNotes()) line = DrawNote(note, line);
}

void NoteInputWord(int word) { state.media.keyRead = state.media.keyRead || word != 0; }

std::string MapPath(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  const std::string prefix = "media/";
  if (p.compare(0, prefix.size(), prefix) == 0) return state.media.root + "/" + p.substr(prefix.size());
  return p;
}

}  // namespace kit
