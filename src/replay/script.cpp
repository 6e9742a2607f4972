// script.cpp -- the input script parser.
#include "replay/script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "platform/recording.h"

namespace replay {
namespace {

// Turns script text into a seed, timed input changes and an end time. Each line loses its comment
// and is split into words, and the first word decides how the rest is read: seed, end, or a time
// followed by what happens then. The first bad line stops the parse with its number in why, and
// out then still holds what earlier lines gave. The end and close times are settled only after the
// last line.
struct KeyName {
  const char* name;
  int key;
};

// Names match whole and in lower case only. ParseScript takes key 0 as "not found", so an entry
// whose code is 0 would be reported as unknown.
constexpr KeyName kKeyNames[] = {
    {"up", KEY_INPUT_UP},       {"down", KEY_INPUT_DOWN},   {"left", KEY_INPUT_LEFT},    {"right", KEY_INPUT_RIGHT},
    {"kp2", KEY_INPUT_NUMPAD2}, {"kp4", KEY_INPUT_NUMPAD4}, {"kp6", KEY_INPUT_NUMPAD6},  {"kp8", KEY_INPUT_NUMPAD8},
    {"z", KEY_INPUT_Z},         {"x", KEY_INPUT_X},         {"c", KEY_INPUT_C},          {"a", KEY_INPUT_A},
    {"s", KEY_INPUT_S},         {"d", KEY_INPUT_D},         {"q", KEY_INPUT_Q},          {"w", KEY_INPUT_W},
    {"esc", KEY_INPUT_ESCAPE},  {"space", KEY_INPUT_SPACE}, {"enter", KEY_INPUT_RETURN},
};

// A whole number of milliseconds, 0 to a day: no game is longer, and a replay of a day takes minutes.
enum class Millis { kRead, kNoNumber, kPastADay };
// Sets micros only on kRead. The number is read up to INT64_MAX so that one past the limit gets
// its own message, and the limit is checked before multiplying so that ms * 1000 cannot overflow.
Millis ParseMillis(const std::string& text, int64_t& micros) {
  int64_t ms = 0;
  if (!kit::ReadNumber(text, 0, INT64_MAX, ms)) return Millis::kNoNumber;
  if (ms > kit::kMostMillisOfPlay) return Millis::kPastADay;
  micros = ms * 1000;
  return Millis::kRead;
}

std::string PastADay(const std::string& word) {
  return kit::QuotedWord(word) + " is later than a day of play (at most " + std::to_string(kit::kMostMillisOfPlay) +
         " ms)";
}

// Controller button n as "padN", 1 to 24.
int PadButton(const std::string& word) {
  // Returns 0 for anything else, pad0 and pad25 included; ParseScript then tries the word as a key
  // name. The length check leaves at most two digits for atoi.
  if (word.size() < 4 || word.size() > 5 || word.compare(0, 3, "pad") != 0) return 0;
  for (size_t i = 3; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return 0;
  }
  int n = std::atoi(word.c_str() + 3);
  return n >= 1 && n <= 24 ? n : 0;
}

}  // namespace

bool ParseScript(const std::string& text, ParsedScript& out, std::string& why) {
  out = ParsedScript{};
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  int64_t lastTime = 0;
  bool sawInstruction = false;
  bool sawSeed = false;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.empty()) continue;
    auto fail = [&](const std::string& what) {
      why = "line " + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    // A seed line does not count as an instruction, so several may follow one another, and the
    // last one wins.
    if (words[0] == "seed") {
      if (sawInstruction) return fail("seed must come first");
      if (words.size() != 2 || !kit::ReadSeed(words[1], out.seed)) return fail("expected: seed NUMBER");
      sawSeed = true;
      continue;
    }
    sawInstruction = true;
    // An end is not compared with the other times and does not move lastTime, so it may stand
    // anywhere after the seed; a later end replaces an earlier one.
    if (words[0] == "end") {
      int64_t at = 0;
      const Millis read = words.size() == 2 ? ParseMillis(words[1], at) : Millis::kNoNumber;
      if (read == Millis::kPastADay) return fail("end " + PastADay(words[1]));
      if (read != Millis::kRead) return fail("expected: end MILLISECONDS");
      out.endMicros = at;
      continue;
    }
    int64_t at = 0;
    const Millis read = ParseMillis(words[0], at);
    if (read == Millis::kPastADay) return fail("the time " + PastADay(words[0]));
    if (read != Millis::kRead)
      return fail("expected a time in milliseconds, seed, or end: " + kit::QuotedWord(words[0]));
    // Equal times pass, and their changes are kept in script order.
    if (at < lastTime) return fail("times must not go backwards");
    lastTime = at;
    if (words.size() == 2 && words[1] == "close") {
      // The first close wins; later ones are accepted and ignored.
      if (!out.input.closeAtMicros) out.input.closeAtMicros = at;
      continue;
    }
    if (words.size() == 2 && (words[1] == "inactive" || words[1] == "active")) {
      out.input.activeChanges.emplace_back(at, words[1] == "active");
      continue;
    }
    // A change lists everything held from its time on, not a difference. A line with only a time
    // skips the loop and still adds an empty change, which is what releases the keys.
    headless::InputChange change;
    change.atMicros = at;
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string& word = words[i];
      if (int button = PadButton(word)) {
        // pad1 sets bit 0 and pad24 bit 23.
        change.padButtons |= 1u << (button - 1);
        out.input.controllerAttached = true;
        continue;
      }
      int key = 0;
      for (const KeyName& k : kKeyNames) {
        if (word == k.name) key = k.key;
      }
      if (!key) return fail("unknown key " + kit::QuotedWord(word));
      change.keys.push_back(key);
    }
    out.input.changes.push_back(change);
  }
  if (!sawSeed && !sawInstruction) {
    why = "neither an input script nor a recording: it holds nothing but blank lines and comments";
    return false;
  }
  // With a last instruction at 900 ms the end falls at 900,000 + 60,000,000 = 60,900,000
  // microseconds. A script of nothing but a seed counts from 0.
  if (!out.endMicros) out.endMicros = std::min(lastTime + kDefaultTailMicros, kit::kMostMillisOfPlay * 1000);
  // The earlier of end and close closes the window: close at 2000 with end 5000 stays at 2000.
  if (out.endMicros && (!out.input.closeAtMicros || *out.endMicros < *out.input.closeAtMicros)) {
    out.input.closeAtMicros = out.endMicros;
  }
  return true;
}

}  // namespace replay
