// closing_signals.h -- SIGINT and SIGTERM close the game's window as its close button does: one rule for
// every backend that can be sent them (the Linux one and the headless one).
//
// A signal that the player's shell ignores (nohup, a background job of a shell without job control) or
// that another handler has taken already stays as it was: the game never overrides it.
#pragma once

namespace closing_signals {

// Takes SIGINT and SIGTERM where their action is the default one; Stop gives them back as they were.
void Start();
void Stop();
// True when one of them has come since the last call.
bool Take();
// A descriptor that becomes readable when one comes, for a wait to watch beside its others (Take empties
// it); -1 where there is none.
int WakeDescriptor();

}  // namespace closing_signals
