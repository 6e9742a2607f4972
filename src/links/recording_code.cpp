// recording_code.cpp -- a recording to a code and back.
#include "links/recording_code.h"

#include <algorithm>
#include <array>
#include <climits>

#include "links/bit_coder.h"
#include "links/code_text.h"
#include "links/level_code.h"

namespace links {
namespace {

constexpr int kSeedLengthBits = 7;  // 0 to 64
constexpr int kRecentAnswers = 8;
constexpr int kPlaceKinds = 3;  // the last answer but one, the one before, any other

// The answers of one stream as it went: recent answers with the latest first, and the models learnt.
class StreamModel {
 public:
  void Encode(BitEncoder& encoder, const kit::RecordingRun& run) {
    const auto at = std::find(recent_.begin(), recent_.end(), run.value);
    const int place = static_cast<int>(at - recent_.begin());
    for (int i = 0; i < kRecentAnswers; ++i) {
      encoder.Encode(i == place, placeIs_[i]);
      if (i == place) break;
    }
    if (place == kRecentAnswers) answers_.Encode(encoder, ZigZag(run.value) + 1);
    counts_[PlaceKind(place)][run.value == 0].Encode(encoder, static_cast<uint64_t>(run.count));
    Remember(run.value, place);
  }

  bool Decode(BitDecoder& decoder, kit::RecordingRun& run) {
    int place = 0;
    while (place < kRecentAnswers && !decoder.Decode(placeIs_[place])) ++place;
    // Runs of one answer are joined before coding: only a stream's first run gives the latest answer.
    if (place == 0 && !firstRun_) return false;
    firstRun_ = false;
    if (place < kRecentAnswers) {
      run.value = recent_[static_cast<size_t>(place)];
    } else {
      uint64_t number = 0;
      if (!answers_.Decode(decoder, number, 33)) return false;
      run.value = UnZigZag(number - 1);
    }
    uint64_t count = 0;
    if (!counts_[PlaceKind(place)][run.value == 0].Decode(decoder, count, kMostCountBits)) return false;
    run.count = static_cast<long long>(count);
    Remember(run.value, place);
    return true;
  }

 private:
  static int PlaceKind(int place) { return std::min(std::max(place - 1, 0), kPlaceKinds - 1); }
  static uint64_t ZigZag(int value) {
    const auto v = static_cast<int64_t>(value);
    return static_cast<uint64_t>(v < 0 ? -2 * v - 1 : 2 * v);
  }
  static int UnZigZag(uint64_t z) {
    const auto v = static_cast<int64_t>(z & 1 ? -static_cast<int64_t>((z + 1) / 2) : static_cast<int64_t>(z / 2));
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  }
  void Remember(int value, int place) {
    if (place < kRecentAnswers) recent_.erase(recent_.begin() + place);
    recent_.insert(recent_.begin(), value);
    recent_.resize(kRecentAnswers);
  }

  // Nothing held, no window closed, then the single keys and directions: what every stream begins with.
  std::vector<int> recent_ = {0, -1, 1, 2, 4, 8, 16, 32};
  bool firstRun_ = true;
  BitModel placeIs_[kRecentAnswers];
  NumberModel answers_;
  NumberModel counts_[kPlaceKinds][2];
};

// Runs of one answer after another are one run.
std::vector<kit::RecordingRun> Joined(const std::vector<kit::RecordingRun>& runs) {
  std::vector<kit::RecordingRun> joined;
  for (const kit::RecordingRun& run : runs) {
    if (!joined.empty() && joined.back().value == run.value) {
      joined.back().count += run.count;
    } else {
      joined.push_back(run);
    }
  }
  return joined;
}

int BitLength(uint64_t n) {
  int bits = 0;
  for (; n != 0; n >>= 1) ++bits;
  return bits;
}

}  // namespace

bool RecordingCode(const kit::Recording& recording, std::string& code, std::string& why) {
  // No code is made that the decoder would refuse.
  if (!kit::WithinADay(recording, why)) {
    why = "the recording is longer than any game: " + why;
    return false;
  }
  std::array<std::vector<kit::RecordingRun>, kit::kRecordingStreamCount> streams;
  uint64_t runs = 0;
  for (size_t s = 0; s < streams.size(); ++s) {
    streams[s] = Joined(recording.streams[s]);
    runs += streams[s].size();
    for (const kit::RecordingRun& run : streams[s]) {
      if (BitLength(static_cast<uint64_t>(run.count)) > kMostCountBits) {
        why = "a run of " + std::to_string(run.count) + " answers is longer than any game";
        return false;
      }
    }
  }
  if (runs > kMostRuns) {
    why = "the recording has " + std::to_string(runs) + " runs of answers; a code holds at most " +
          std::to_string(kMostRuns);
    return false;
  }
  BitEncoder encoder;
  const int seedBits = BitLength(recording.seed);
  encoder.EncodeBits(static_cast<uint64_t>(seedBits), kSeedLengthBits);
  encoder.EncodeBits(recording.seed, seedBits);
  encoder.EncodeEven(!recording.level.empty());
  if (!recording.level.empty()) EncodeLevelCells(encoder, recording.level);
  NumberModel runCounts;
  for (const auto& stream : streams) runCounts.Encode(encoder, stream.size() + 1);
  for (const auto& stream : streams) {
    StreamModel model;
    for (const kit::RecordingRun& run : stream) model.Encode(encoder, run);
  }
  code = WrapCode(CodeKind::kRecording, kRecordingCodeVersion, encoder.Finish());
  return true;
}

bool DecodeRecordingCode(const std::string& codeOrLink, kit::Recording& recording, std::string& why) {
  recording = kit::Recording{};
  std::string code;
  std::vector<uint8_t> payload;
  if (!CodeInLink(codeOrLink, CodeKind::kRecording, code, why) ||
      !UnwrapCode(code, CodeKind::kRecording, kRecordingCodeVersion, kLongestRecordingCode, payload, why)) {
    return false;
  }
  const auto damaged = [&why] {
    why = "the code is damaged: it holds no recorded game";
    return false;
  };
  BitDecoder decoder(payload);
  const auto seedBits = static_cast<int>(decoder.DecodeBits(kSeedLengthBits));
  if (seedBits > 64) return damaged();
  recording.seed = decoder.DecodeBits(seedBits);
  if (decoder.DecodeEven() && !DecodeLevelCells(decoder, recording.level)) return damaged();
  NumberModel runCounts;
  std::array<uint64_t, kit::kRecordingStreamCount> counts{};
  uint64_t runs = 0;
  for (uint64_t& count : counts) {
    if (!runCounts.Decode(decoder, count, kMostCountBits)) return damaged();
    count -= 1;
    runs += count;
  }
  // Checked before a single run is read: a short code must not unpack into more than a game holds.
  if (runs > kMostRuns) {
    why = "the code would unpack into " + std::to_string(runs) + " runs of answers; a code holds at most " +
          std::to_string(kMostRuns);
    return false;
  }
  for (size_t s = 0; s < counts.size(); ++s) {
    StreamModel model;
    // Grown as runs come: a forged count costs nothing until its runs are there.
    for (uint64_t i = 0; i < counts[s]; ++i) {
      kit::RecordingRun run;
      if (!model.Decode(decoder, run)) return damaged();
      recording.streams[s].push_back(run);
    }
  }
  // A stranger's link must not unpack into weeks of replay either.
  if (!kit::WithinADay(recording, why)) {
    why = "the code holds more than any game: " + why;
    recording = kit::Recording{};
    return false;
  }
  return true;
}

}  // namespace links
