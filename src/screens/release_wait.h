// release_wait.h -- the screens' wait for held keys to be let go.
#pragma once

// Every input bit.
constexpr int kAnyInput = ~0;

// Reads the input word again and again until none of bits is set in it, drawing and presenting nothing.
// Ends also once the window has been closed, since the kit then stops refreshing the word.
void WaitForRelease(int bits);
