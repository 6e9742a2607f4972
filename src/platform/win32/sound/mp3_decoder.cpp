// mp3_decoder.cpp -- MP3 to PCM with the ACM MP3 codec: the first frame header says what the stream
// is, and the codec decodes it chunk by chunk.
#include "platform/win32/sound/mp3_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/win32_internal.h"
// After windows.h and mmsystem.h, whose types they use.
#include <mmreg.h>
#include <msacm.h>

namespace win32 {
namespace {

// A sound effect decodes to a few hundred kilobytes; this bounds what a damaged file can take.
constexpr size_t kMaxPcmBytes = 64u * 1024 * 1024;
constexpr DWORD kChunkBytes = 16 * 1024;

struct FrameHeader {
  int version = 0;  // 1: MPEG-1, 2: MPEG-2, 25: MPEG-2.5
  int bitrateKbps = 0;
  int sampleRate = 0;
  int channels = 0;
  int length = 0;  // bytes, header included
};

// Reads the header of an MPEG audio Layer III frame at p; false when there is none.
bool ReadFrameHeader(const uint8_t* p, FrameHeader& h) {
  static constexpr int kBitratesV1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kBitratesV2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr int kRatesV1[3] = {44100, 48000, 32000};
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int versionBits = (p[1] >> 3) & 3;
  const int layerBits = (p[1] >> 1) & 3;
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  h.bitrateKbps = h.version == 1 ? kBitratesV1[bitrateIndex] : kBitratesV2[bitrateIndex];
  h.sampleRate = kRatesV1[rateIndex] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
  h.channels = (p[3] >> 6) == 3 ? 1 : 2;
  const int padding = (p[2] >> 1) & 1;
  h.length = (h.version == 1 ? 144 : 72) * h.bitrateKbps * 1000 / h.sampleRate + padding;
  return true;
}

// Where the first frame starts: after an ID3v2 tag, at a header followed by another of the same
// stream (or by the end of the file), so that stray 0xFF bytes are not taken for one.
bool FindFirstFrame(const std::vector<uint8_t>& file, size_t& at, FrameHeader& header) {
  size_t pos = 0;
  if (file.size() >= 10 && std::memcmp(file.data(), "ID3", 3) == 0) {
    const size_t tagSize = (file[6] & 0x7F) << 21 | (file[7] & 0x7F) << 14 | (file[8] & 0x7F) << 7 | (file[9] & 0x7F);
    pos = 10 + tagSize + ((file[5] & 0x10) ? 10 : 0);
  }
  for (; pos + 4 <= file.size(); ++pos) {
    if (!ReadFrameHeader(&file[pos], header)) continue;
    const size_t next = pos + static_cast<size_t>(header.length);
    FrameHeader following;
    if (next + 4 > file.size() || (ReadFrameHeader(&file[next], following) && following.version == header.version &&
                                   following.sampleRate == header.sampleRate)) {
      at = pos;
      return true;
    }
  }
  return false;
}

std::string AcmError(const char* what, MMRESULT result) {
  return std::string(what) + " (ACM error " + std::to_string(result) + ")";
}

}  // namespace

bool DecodeMp3(const std::vector<uint8_t>& file, Pcm& out, std::string& why) {
  size_t start = 0;
  FrameHeader first;
  if (!FindFirstFrame(file, start, first)) {
    why = "not an MP3 file";
    return false;
  }
  MPEGLAYER3WAVEFORMAT mp3{};
  mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  mp3.wfx.nChannels = static_cast<WORD>(first.channels);
  mp3.wfx.nSamplesPerSec = static_cast<DWORD>(first.sampleRate);
  mp3.wfx.nAvgBytesPerSec = static_cast<DWORD>(first.bitrateKbps * 1000 / 8);
  mp3.wfx.nBlockAlign = 1;
  mp3.wfx.wBitsPerSample = 0;
  mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  mp3.wID = MPEGLAYER3_ID_MPEG;
  mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  mp3.nBlockSize = static_cast<WORD>(first.length);
  mp3.nFramesPerBlock = 1;
  mp3.nCodecDelay = 0;

  WAVEFORMATEX pcm{};
  pcm.wFormatTag = WAVE_FORMAT_PCM;
  pcm.nChannels = mp3.wfx.nChannels;
  pcm.nSamplesPerSec = mp3.wfx.nSamplesPerSec;
  pcm.wBitsPerSample = 16;
  pcm.nBlockAlign = static_cast<WORD>(pcm.nChannels * 2);
  pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

  HACMSTREAM stream = nullptr;
  MMRESULT result = acmStreamOpen(&stream, nullptr, &mp3.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME);
  if (result != MMSYSERR_NOERROR) {
    why = AcmError("this system has no MP3 decoder", result);
    return false;
  }
  DWORD outputBytes = 0;
  acmStreamSize(stream, kChunkBytes, &outputBytes, ACM_STREAMSIZEF_SOURCE);
  if (outputBytes < 64 * 1024) outputBytes = 64 * 1024;
  std::vector<uint8_t> input(kChunkBytes);
  std::vector<uint8_t> output(outputBytes);
  ACMSTREAMHEADER chunk{};
  chunk.cbStruct = sizeof chunk;
  chunk.pbSrc = input.data();
  chunk.cbSrcLength = kChunkBytes;
  chunk.pbDst = output.data();
  chunk.cbDstLength = outputBytes;
  result = acmStreamPrepareHeader(stream, &chunk, 0);
  if (result != MMSYSERR_NOERROR) {
    acmStreamClose(stream, 0);
    why = AcmError("the MP3 decoder refused to start", result);
    return false;
  }

  std::vector<uint8_t> bytes;
  size_t pos = start;
  DWORD pending = 0;  // input bytes that the decoder has not taken yet
  DWORD flags = ACM_STREAMCONVERTF_START;
  bool ok = true;
  for (;;) {
    const DWORD fill = static_cast<DWORD>(std::min<size_t>(kChunkBytes - pending, file.size() - pos));
    std::memcpy(input.data() + pending, file.data() + pos, fill);
    pos += fill;
    pending += fill;
    const bool last = pos >= file.size();
    chunk.cbSrcLength = pending;
    // Whole frames only until the end, where the decoder gives out what it still holds.
    result = acmStreamConvert(stream, &chunk, flags | (last ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN));
    if (result != MMSYSERR_NOERROR) {
      why = AcmError("the MP3 decoder failed", result);
      ok = false;
      break;
    }
    flags = 0;
    bytes.insert(bytes.end(), output.begin(), output.begin() + chunk.cbDstLengthUsed);
    if (bytes.size() > kMaxPcmBytes) {
      why = "the sound is too long";
      ok = false;
      break;
    }
    const DWORD used = chunk.cbSrcLengthUsed <= pending ? chunk.cbSrcLengthUsed : pending;
    std::memmove(input.data(), input.data() + used, pending - used);
    pending -= used;
    // Done at the end of the input, or when the decoder takes and gives nothing more (a damaged tail).
    if ((last && pending == 0) || (used == 0 && chunk.cbDstLengthUsed == 0)) break;
  }
  chunk.cbSrcLength = kChunkBytes;
  chunk.cbDstLength = outputBytes;
  acmStreamUnprepareHeader(stream, &chunk, 0);
  acmStreamClose(stream, 0);
  if (!ok) return false;
  if (bytes.empty()) {
    why = "the MP3 decoder gave no sound";
    return false;
  }
  out.channels = pcm.nChannels;
  out.sampleRate = static_cast<int>(pcm.nSamplesPerSec);
  out.samples.resize(bytes.size() / 2);
  std::memcpy(out.samples.data(), bytes.data(), out.samples.size() * 2);
  return true;
}

}  // namespace win32
