// message_boxes.h -- what zorb.exe says, in a message box at its end when nobody could read its streams.
#pragma once

#include <string>
#include <vector>

namespace win32 {

// A player who starts the game from Explorer or a shortcut has no console and no file behind stderr or
// stdout. From now on what the program says (messages.h) is kept for the end instead of written nowhere,
// and so is what --help and --version answer; a stream that leads somewhere keeps it all. Nothing waits
// meanwhile: the game plays, and ends, without any box in its way.
void KeepMessagesForTheEnd();
// The program ends with status: shows, in one box, what --help or --version answered, or, when the
// program could not go on (a status other than 0), why; returns once the player has closed it. A game
// that ended well shows nothing.
void ShowEndBox(int status);

// What the end box shows: its text (empty for no box) and whether it is an error's.
struct EndBox {
  std::wstring text;
  bool error = false;
};
// The box for a program that ends with status, having answered answer (--help, --version) and said
// lines (each "PROGRAM: TEXT"; the last of them are shown, without the program's name).
EndBox EndBoxFor(int status, const std::string& answer, const std::vector<std::string>& lines);

}  // namespace win32
