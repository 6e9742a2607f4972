// recording.cpp -- the text form of a recording: written line by line by the recorder, read back whole.
#include "platform/recording.h"

#include <cstdio>
#include <sstream>

#include "platform/level_cells.h"

namespace kit {
namespace {

constexpr const char* kMagic = "zorb-recording 1";
constexpr char kStreamLetters[kRecordingStreamCount] = {'P', 'J', 'K', 'A'};

int StreamOf(const std::string& word) {
  for (int s = 0; s < kRecordingStreamCount; ++s) {
    if (word.size() == 1 && kStreamLetters[s] == word[0]) return s;
  }
  return -1;
}

}  // namespace

bool IsRecording(const std::string& text) { return text.rfind("zorb-recording", 0) == 0; }

bool ParseRecording(const std::string& text, Recording& recording, std::string& why) {
  recording = Recording{};
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool sawMagic = false, sawSeed = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    auto fail = [&](const std::string& what) {
      why = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (!sawMagic) {
      if (line != kMagic) return fail("not a zorb recording (expected \"" + std::string(kMagic) + "\")");
      sawMagic = true;
      continue;
    }
    std::string word;
    fields >> word;
    if (word == "seed") {
      if (!(fields >> recording.seed) || !(fields >> std::ws).eof()) return fail("expected: seed NUMBER");
      sawSeed = true;
      continue;
    }
    if (word == "level") {
      std::string row;
      if (!(fields >> row) || !(fields >> std::ws).eof() || row.size() != level_cells::kColumns ||
          row.find_first_not_of("0123456789") != std::string::npos) {
        return fail("expected: level and a row of 20 cells 0-9");
      }
      if (recording.level.size() == level_cells::kCells) return fail("a level has 15 rows, and this is a 16th");
      recording.level += row;
      continue;
    }
    const int stream = StreamOf(word);
    RecordingRun run;
    if (stream < 0) return fail("unknown entry " + QuotedWord(word));
    if (!(fields >> run.value >> run.count) || run.count <= 0 || !(fields >> std::ws).eof()) {
      return fail("expected: " + word + " VALUE COUNT");
    }
    recording.streams[static_cast<size_t>(stream)].push_back(run);
  }
  if (!sawMagic) {
    why = "empty file, not a zorb recording";
    return false;
  }
  if (!sawSeed) {
    why = "the recording has no seed line";
    return false;
  }
  if (!recording.level.empty() && recording.level.size() != level_cells::kCells) {
    why =
        "the recording's level has " + std::to_string(recording.level.size() / level_cells::kColumns) + " rows, not 15";
    return false;
  }
  return true;
}

std::string RecordingHead(uint64_t seed, const std::string& level) {
  std::string head = std::string(kMagic) + "\nseed " + std::to_string(seed) + "\n";
  for (size_t at = 0; at + level_cells::kColumns <= level.size(); at += level_cells::kColumns) {
    head += "level " + level.substr(at, level_cells::kColumns) + "\n";
  }
  return head;
}

std::string RunLine(int stream, const RecordingRun& run) {
  return std::string(1, kStreamLetters[stream]) + " " + std::to_string(run.value) + " " + std::to_string(run.count) +
         "\n";
}

std::string RecordingText(const Recording& recording) {
  std::string text = RecordingHead(recording.seed, recording.level);
  for (int s = 0; s < kRecordingStreamCount; ++s) {
    for (const RecordingRun& run : recording.streams[static_cast<size_t>(s)]) text += RunLine(s, run);
  }
  return text;
}

std::string QuotedWord(const std::string& word) {
  constexpr size_t kLongest = 40;
  std::string shown = "\"";
  for (size_t i = 0; i < word.size() && i < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    }
  }
  return shown + (word.size() > kLongest ? "...\"" : "\"");
}

}  // namespace kit
