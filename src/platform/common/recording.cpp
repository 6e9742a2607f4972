// recording.cpp -- the text form of a recording: written line by line by the recorder, read back whole.
#include "platform/recording.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/level_cells.h"

namespace kit {
namespace {

constexpr const char* kMagic = "zorb-recording 1";
constexpr char kStreamLetters[kRecordingStreamCount] = {'P', 'J', 'K', 'A'};

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

int StreamOf(const std::string& word) {
  for (int s = 0; s < kRecordingStreamCount; ++s) {
    if (word.size() == 1 && kStreamLetters[s] == word[0]) return s;
  }
  return -1;
}

size_t TextStart(const std::string& text) { return text.rfind(kByteOrderMark, 0) == 0 ? 3 : 0; }

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    const size_t end = std::min(line.find_first_of(" \t", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Decimal digits alone, at most most.
bool ReadDigits(const std::string& digits, uint64_t most, uint64_t& value) {
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (most - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// The most answers each stream may give: the main loop's Esc test comes once a frame.
int64_t MostAnswers(int stream) { return kStreamLetters[stream] == 'K' ? kMostPassesOfTheLoop : kMostAnswersOfAStream; }

}  // namespace

bool ReadNumber(const std::string& word, int64_t least, int64_t most, int64_t& number) {
  if (least > most) return false;
  const bool negative = !word.empty() && word[0] == '-';
  uint64_t magnitude = 0;
  if (negative) {
    if (least >= 0 || !ReadDigits(word.substr(1), static_cast<uint64_t>(-(least + 1)) + 1, magnitude)) return false;
    number = magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
  } else {
    if (most < 0 || !ReadDigits(word, static_cast<uint64_t>(most), magnitude)) return false;
    number = static_cast<int64_t>(magnitude);
  }
  return number >= least && number <= most;
}

bool ReadSeed(const std::string& word, uint64_t& seed) { return ReadDigits(word, UINT64_MAX, seed); }

bool WithinADay(const Recording& recording, std::string& why) {
  for (int s = 0; s < kRecordingStreamCount; ++s) {
    int64_t answers = 0;
    for (const RecordingRun& run : recording.streams[static_cast<size_t>(s)]) {
      // Each run is checked before it is added: no sum of made-up counts can overflow.
      if (run.count > MostAnswers(s) || (answers += run.count) > MostAnswers(s)) {
        why =
            std::string("its ") + kStreamLetters[s] + " runs would play for more than a day: " +
            (run.count > MostAnswers(s) ? "a run of " + std::to_string(run.count) : "over " + std::to_string(answers)) +
            " answers, where a day of play gives at most " + std::to_string(MostAnswers(s));
        return false;
      }
    }
  }
  return true;
}

bool IsRecording(const std::string& text) { return text.compare(TextStart(text), 14, "zorb-recording") == 0; }

bool ParseRecording(const std::string& text, Recording& recording, std::string& why, std::string* cutShort) {
  recording = Recording{};
  if (cutShort) cutShort->clear();
  int lineNumber = 0;
  int cutAt = 0;  // the line cut short, if any
  bool sawMagic = false, sawSeed = false;
  auto fail = [&](const std::string& what) {
    why = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  for (size_t at = TextStart(text); at < text.size();) {
    ++lineNumber;
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      // No line end after it: the writer never finished this line.
      if (text.find_first_not_of(" \t", at) != std::string::npos) cutAt = lineNumber;
      break;
    }
    const std::string line = text.substr(at, end - at);
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    const std::vector<std::string> words = Words(line);
    if (words.empty() || line[0] == '#') continue;
    if (!sawMagic) {
      if (line != kMagic) return fail("not a zorb recording (expected \"" + std::string(kMagic) + "\")");
      sawMagic = true;
      continue;
    }
    const std::string& word = words[0];
    if (word == "seed") {
      if (words.size() != 2 || !ReadSeed(words[1], recording.seed)) return fail("expected: seed NUMBER");
      sawSeed = true;
      continue;
    }
    if (word == "level") {
      if (words.size() != 2 || words[1].size() != level_cells::kColumns ||
          words[1].find_first_not_of("0123456789") != std::string::npos) {
        return fail("expected: level and a row of 20 cells 0-9");
      }
      if (recording.level.size() == level_cells::kCells) return fail("a level has 15 rows, and this is a 16th");
      recording.level += words[1];
      continue;
    }
    const int stream = StreamOf(word);
    if (stream < 0) return fail("unknown entry " + QuotedWord(word));
    int64_t value = 0, count = 0;
    if (words.size() != 3 || !ReadNumber(words[1], INT32_MIN, INT32_MAX, value) ||
        !ReadNumber(words[2], 1, INT64_MAX, count)) {
      return fail("expected: " + word + " VALUE COUNT");
    }
    if (count > MostAnswers(stream)) {
      return fail("a run of " + std::to_string(count) + " answers is longer than a day of play (at most " +
                  std::to_string(MostAnswers(stream)) + ")");
    }
    recording.streams[static_cast<size_t>(stream)].push_back({static_cast<int>(value), count});
  }
  const std::string cut = "the recording ends at line " + std::to_string(cutAt) + ": cut short";
  const bool levelCut = !recording.level.empty() && recording.level.size() != level_cells::kCells;
  if (cutAt > 0 && (!sawSeed || levelCut)) {
    why = cut + (sawSeed ? " inside its level" : " before its seed") + ": it holds no game";
    return false;
  }
  if (!sawMagic) {
    why = "empty file, not a zorb recording";
    return false;
  }
  if (!sawSeed) {
    why = "the recording has no seed line";
    return false;
  }
  if (levelCut) {
    why =
        "the recording's level has " + std::to_string(recording.level.size() / level_cells::kColumns) + " rows, not 15";
    return false;
  }
  if (!WithinADay(recording, why)) return false;
  if (cutAt > 0 && cutShort) *cutShort = cut;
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
