// sound_libraries.h -- ALSA and libmpg123, loaded when the sound device opens rather than when the game
// starts: a game that never opens its sound (or has no device) maps neither.
#pragma once

#include <alsa/asoundlib.h>
#include <mpg123.h>

#include <string>

namespace alsa_sound {

struct AlsaLibrary {
  decltype(&snd_pcm_open) PcmOpen = nullptr;
  decltype(&snd_pcm_close) PcmClose = nullptr;
  decltype(&snd_pcm_nonblock) PcmNonblock = nullptr;
  decltype(&snd_pcm_set_params) PcmSetParams = nullptr;
  decltype(&snd_pcm_get_params) PcmGetParams = nullptr;
  decltype(&snd_pcm_prepare) PcmPrepare = nullptr;
  decltype(&snd_pcm_drop) PcmDrop = nullptr;
  decltype(&snd_pcm_writei) PcmWritei = nullptr;
  decltype(&snd_pcm_avail_update) PcmAvailUpdate = nullptr;
  decltype(&snd_pcm_recover) PcmRecover = nullptr;
  decltype(&snd_strerror) Strerror = nullptr;
  decltype(&snd_lib_error_set_handler) LibErrorSetHandler = nullptr;
};

struct Mpg123Library {
  decltype(&mpg123_init) Init = nullptr;
  decltype(&mpg123_new) New = nullptr;
  decltype(&mpg123_delete) Delete = nullptr;
  decltype(&mpg123_param) Param = nullptr;
  decltype(&mpg123_format_none) FormatNone = nullptr;
  decltype(&mpg123_format) Format = nullptr;
  decltype(&mpg123_open_feed) OpenFeed = nullptr;
  decltype(&mpg123_feed) Feed = nullptr;
  decltype(&mpg123_read) Read = nullptr;
  decltype(&mpg123_getformat) GetFormat = nullptr;
  decltype(&mpg123_plain_strerror) PlainStrerror = nullptr;
};

// Each library's functions; false, with why, when it or one of them cannot be found. Safe to call from
// any one thread at a time; the libraries stay loaded for the rest of the run.
bool LoadAlsaLibrary(AlsaLibrary& alsa, std::string& why);
bool LoadMpg123Library(Mpg123Library& mpg123, std::string& why);

}  // namespace alsa_sound
