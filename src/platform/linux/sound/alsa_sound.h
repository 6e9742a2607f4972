// alsa_sound.h -- the sound of the Linux backend: ALSA for the device and libmpg123 for the MP3s, both
// loaded at run time, so a game that has not opened its sound yet has paid nothing for it.
//
// The sound functions of backend.h (DecodeSound, SoundReady, PlayOnVoice, VoicePlaying, ReleaseSounds)
// are this module's. ZORB_AUDIO_DEVICE names the ALSA device to play on ("default" when unset): the tests
// play on "null", or into a file through ALSA's "file:" device ("file:FILE=/tmp/out.raw,FORMAT=raw").
// Without a device (or without the libraries) the game plays silently, and says so once on stderr; a
// device that cannot be opened, or goes away, is tried again every few seconds.
#pragma once

namespace alsa_sound {

struct AlsaLibrary;

// Starts the sound thread, which opens the device: when the first frame is shown, so that the window and
// the pictures have the cores to themselves until then. Sounds loaded before wait for it, and a sound
// played before it starts it.
void Start();
// Start, returning once the device is open or known to be missing (for tests and tools that play at once).
void OpenNow();
// Stops every voice, forgets every sound, closes the device; Start may be called again afterwards. Returns
// within a fraction of a second whatever the device does: a sound thread stuck in it is left behind (and
// the sound stays closed for the rest of the run).
void Close();

// For tests: the ALSA functions the sound thread calls from its next start on, in place of the library's
// (a fake device that records what it is asked and takes what it is given as a device would); null for
// the library again. Called while the sound is closed.
void UseAlsa(const AlsaLibrary* functions);

}  // namespace alsa_sound
