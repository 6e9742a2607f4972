// explosion_sound.h -- the explosion heard when an enemy catches the hero, synthesised from a fixed seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mediagen {

constexpr int kSoundRate = 44100;

// About 0.8 s of mono 16-bit samples: a noise burst whose rumble darkens as it fades, a falling thump
// under it, and a few late crackles. Only + - * / on doubles, so every machine makes the same samples.
std::vector<int16_t> ExplosionSamples();

// Encodes a WAV file to MP3 with lame (constant 96 kbit/s, mono); throws when lame fails.
void EncodeMp3WithLame(const std::string& wavPath, const std::string& mp3Path);

}  // namespace mediagen
