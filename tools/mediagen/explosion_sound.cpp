// explosion_sound.cpp -- the explosion's synthesis, and its encoding to MP3 by Debian's lame.
#include "explosion_sound.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <stdexcept>

extern char** environ;

namespace mediagen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: a small generator whose sequence is fixed by its seed on every machine.
struct Noise {
  uint64_t state;
  double Next() {  // uniform in [-1, 1)
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0;
  }
};

// sin(x) for x in [0, 2 pi) from a parabola per half wave: close enough for a thump, and free of the
// C library's rounding.
double ParabolicSine(double x) {
  const double half = x < kPi ? x : x - kPi;
  const double y = 4.0 * half * (kPi - half) / (kPi * kPi);
  return x < kPi ? y : -y;
}

}  // namespace

std::vector<int16_t> ExplosionSamples() {
  const int count = kSoundRate * 8 / 10;
  const int attack = kSoundRate * 4 / 1000;
  const int fadeOut = kSoundRate * 60 / 1000;
  Noise noise{0x5A0B0E11ULL};
  std::vector<double> mix(static_cast<size_t>(count));

  double burstEnvelope = 1.0;
  double thumpEnvelope = 1.0;
  double crackleEnvelope = 0.0;
  double lowPass = 0.0;
  double lowerPass = 0.0;
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
    // The burst: noise through two one-pole low-passes whose cutoff falls as the blast rolls away.
    const double cutoff = 0.5 / (1.0 + 14.0 * t);
    lowPass += cutoff * (noise.Next() - lowPass);
    lowerPass += cutoff * (lowPass - lowerPass);
    const double burst = (0.55 * lowPass + 1.6 * lowerPass) * burstEnvelope;
    burstEnvelope *= 1.0 - 1.0 / (0.22 * kSoundRate);
    // The thump: a sine gliding from 110 Hz down to about 40 Hz.
    const double frequency = 40.0 + 70.0 / (1.0 + 18.0 * t);
    phase += 2.0 * kPi * frequency / kSoundRate;
    if (phase >= 2.0 * kPi) phase -= 2.0 * kPi;
    const double thump = 0.9 * ParabolicSine(phase) * thumpEnvelope;
    thumpEnvelope *= 1.0 - 1.0 / (0.12 * kSoundRate);
    // Crackles: rare clicks in the tail.
    if (t > 0.08 && noise.Next() > 0.9985) crackleEnvelope = 0.5 * burstEnvelope + 0.1;
    const double crackle = crackleEnvelope * noise.Next();
    crackleEnvelope *= 0.93;
    mix[static_cast<size_t>(i)] = rise * (burst + thump + crackle);
  }

  double peak = 0.0;
  for (double v : mix) peak = std::fmax(peak, std::fabs(v));
  const double gain = 0.92 * 32767.0 / peak;
  std::vector<int16_t> samples(mix.size());
  for (int i = 0; i < count; ++i) {
    double v = mix[static_cast<size_t>(i)] * gain;
    if (i >= count - fadeOut) v = v * (count - i) / fadeOut;
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::floor(v + 0.5));
  }
  return samples;
}

void EncodeMp3WithLame(const std::string& wavPath, const std::string& mp3Path) {
  std::vector<std::string> args = {"lame", "--quiet", "--nohist", "-m", "m", "-b", "96", "-q", "2", wavPath, mp3Path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot run lame (install it: tools/install_deps.sh)");
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("lame could not encode " + wavPath);
  }
}

}  // namespace mediagen
