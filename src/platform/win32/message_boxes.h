// message_boxes.h -- what the game says on stderr, shown in message boxes when nobody could read stderr.
#pragma once

namespace win32 {

// A player who starts the game from Explorer or a shortcut has no console and no file behind stderr:
// from now on what the game writes there is shown in message boxes (a few lines written together in
// one box), beside the game. Nothing changes where stderr leads somewhere.
void ShowMessagesInBoxes();
// The game has ended: shows what it said last and waits until the player has closed its boxes.
void FinishMessageBoxes();

}  // namespace win32
