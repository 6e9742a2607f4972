// recording_code_fuzzer.cpp -- libFuzzer target: any bytes as a recorded game's code (or link), and as the
// payload of a code with a good check (what only a forger makes), through the decoder. Either is refused
// with a reason, or gives a recording within the bounds that a replay reads back as written and whose
// own code gives it back.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "links/code_text.h"
#include "links/recording_code.h"
#include "platform/recording.h"

namespace {

void CheckDecoded(const std::string& code) {
  kit::Recording recording;
  std::string why;
  if (!links::DecodeRecordingCode(code, recording, why)) {
    FUZZ_CHECK(!why.empty());
    return;
  }
  size_t runs = 0;
  for (const auto& stream : recording.streams) {
    runs += stream.size();
    for (const kit::RecordingRun& run : stream) FUZZ_CHECK(run.count > 0);
  }
  FUZZ_CHECK(runs <= links::kMostRuns);
  kit::Recording parsed;
  FUZZ_CHECK(kit::ParseRecording(kit::RecordingText(recording), parsed, why));
  std::string again;
  kit::Recording back;
  FUZZ_CHECK(links::RecordingCode(parsed, again, why));
  FUZZ_CHECK(links::DecodeRecordingCode(again, back, why));
  // Runs of one answer after another come back joined: a replay plays them alike.
  std::string backAgain;
  FUZZ_CHECK(links::RecordingCode(back, backAgain, why) && backAgain == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDecoded(std::string(reinterpret_cast<const char*>(data), size));
  CheckDecoded(links::WrapCode(links::CodeKind::kRecording, links::kRecordingCodeVersion,
                               std::vector<uint8_t>(data, data + size)));
  return 0;
}
