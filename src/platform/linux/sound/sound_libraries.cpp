// sound_libraries.cpp -- finds ALSA's and libmpg123's functions at run time.
#include "platform/linux/sound/sound_libraries.h"

#include "platform/system/run_time_library.h"

namespace alsa_sound {

using run_time_library::Find;

bool LoadAlsaLibrary(AlsaLibrary& alsa, std::string& why) {
  void* library = run_time_library::Open({"libasound.so.2", "libasound.so"}, "ALSA (libasound2)", why);
  if (!library) return false;
  const char* n = "ALSA";
  return Find(library, n, "snd_pcm_open", alsa.PcmOpen, why) && Find(library, n, "snd_pcm_close", alsa.PcmClose, why) &&
         Find(library, n, "snd_pcm_nonblock", alsa.PcmNonblock, why) &&
         Find(library, n, "snd_pcm_set_params", alsa.PcmSetParams, why) &&
         Find(library, n, "snd_pcm_get_params", alsa.PcmGetParams, why) &&
         Find(library, n, "snd_pcm_prepare", alsa.PcmPrepare, why) &&
         Find(library, n, "snd_pcm_drop", alsa.PcmDrop, why) &&
         Find(library, n, "snd_pcm_writei", alsa.PcmWritei, why) &&
         Find(library, n, "snd_pcm_avail_update", alsa.PcmAvailUpdate, why) &&
         Find(library, n, "snd_pcm_recover", alsa.PcmRecover, why) &&
         Find(library, n, "snd_strerror", alsa.Strerror, why) &&
         Find(library, n, "snd_lib_error_set_handler", alsa.LibErrorSetHandler, why);
}

bool LoadMpg123Library(Mpg123Library& mpg123, std::string& why) {
  void* library = run_time_library::Open({"libmpg123.so.0", "libmpg123.so"}, "libmpg123", why);
  if (!library) return false;
  const char* n = "libmpg123";
  if (!(Find(library, n, "mpg123_init", mpg123.Init, why) && Find(library, n, "mpg123_new", mpg123.New, why) &&
        Find(library, n, "mpg123_delete", mpg123.Delete, why) && Find(library, n, "mpg123_param", mpg123.Param, why) &&
        Find(library, n, "mpg123_format_none", mpg123.FormatNone, why) &&
        Find(library, n, "mpg123_format", mpg123.Format, why) &&
        Find(library, n, "mpg123_open_feed", mpg123.OpenFeed, why) &&
        Find(library, n, "mpg123_feed", mpg123.Feed, why) && Find(library, n, "mpg123_read", mpg123.Read, why) &&
        Find(library, n, "mpg123_getformat", mpg123.GetFormat, why) &&
        Find(library, n, "mpg123_plain_strerror", mpg123.PlainStrerror, why))) {
    return false;
  }
  // Older libraries must set up their tables once before any handle is made; newer ones ignore it.
  if (mpg123.Init() != MPG123_OK) {
    why = "libmpg123 cannot start";
    return false;
  }
  return true;
}

}  // namespace alsa_sound
