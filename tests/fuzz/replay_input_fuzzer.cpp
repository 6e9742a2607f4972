// replay_input_fuzzer.cpp -- libFuzzer target: any bytes as an input script and as a recording, through
// both parsers, which must either refuse them with a reason naming a line or give something playable.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  replay::ParsedScript script;
  std::string why;
  if (replay::ParseScript(text, script, why)) {
    // A script always ends: the window closes at its end at the latest.
    FUZZ_CHECK(script.input.closeAtMicros.has_value());
    int64_t last = 0;
    for (const headless::InputChange& change : script.input.changes) {
      FUZZ_CHECK(change.atMicros >= last);
      last = change.atMicros;
    }
  } else {
    // A reason names its line, or says that no line held anything.
    FUZZ_CHECK(why.rfind("line ", 0) == 0 || why.rfind("neither an input script nor a recording", 0) == 0);
  }

  kit::Recording recording;
  why.clear();
  if (!kit::ParseRecording(text, recording, why)) {
    FUZZ_CHECK(!why.empty());
  } else {
    // What is read is what is written: the text made of it reads back the same.
    kit::Recording again;
    FUZZ_CHECK(kit::ParseRecording(kit::RecordingText(recording), again, why));
    FUZZ_CHECK(kit::RecordingText(again) == kit::RecordingText(recording));
  }
  return 0;
}
