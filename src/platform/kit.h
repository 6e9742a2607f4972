// kit.h -- the multimedia kit the game is written against: window, drawing, text, sound, input, files, chance, waits.
//
// This is the only platform header the game includes. Every operation runs on the game's one thread.
// While the window is not the active window, the message, input, wait and present operations do not
// return until it is active again or has been closed: the game simply stands still.
//
// Kept on purpose: the game was designed on DxLib, a Windows game kit. This kit is our own, built on each
// platform's interfaces, but it keeps that kit's face: its operation names (DxLib_Init, LoadGraph,
// ScreenFlip), its DX_*, PAD_INPUT_* and KEY_INPUT_* constants, int results and int flags of 1 and 0,
// and the parameters the game passes that nothing here needs (notUse3DFlag, unionHandle, async). So the
// game reads as it was designed, every call as it was written. What the kit adds follows the same style
// (GetPlayerLevelName, ReportFormatString).
//
// The entry: the game's own entry is WinMain(), the name it was designed with, a plain function that
// returns the game's result (0, or -1 when DxLib_Init fails):
//
//     int WinMain() {                            // src/shell/main_loop.cpp
//       if (DxLib_Init() == -1) return -1;
//       ...                                      // the main loop
//       DxLib_End();
//       return 0;
//     }
//
// The process entry belongs to the platform (main on Linux and in the browser, wWinMain on Windows: src/app,
// win32/win32_entry.cpp, web/web_main.cpp): it names the program, reads the command line where there is
// one, calls WinMain once and ends with its result, or with 1 when the window was lost. So the game's entry
// is WinMain on Linux and in the browser too, one name on every platform; only on Windows, where WinMain
// is the system's own entry, is the game's renamed (below).
#pragma once

#if defined(__GNUC__)
#define KIT_PRINTF_FORMAT(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))
#else
#define KIT_PRINTF_FORMAT(fmt_index, first_arg)
#endif

// ---- Constants ----------------------------------------------------------------------------------

constexpr int DX_SCREEN_BACK = -2;  // the back buffer, for SetDrawScreen

constexpr int DX_INPUT_KEY_PAD1 = 0x1001;  // keyboard merged with controller 1, for GetJoypadInputState

constexpr int DX_CHECKINPUT_KEY = 1;    // CheckHitKeyAll: the keyboard
constexpr int DX_CHECKINPUT_PAD = 2;    // CheckHitKeyAll: the controllers
constexpr int DX_CHECKINPUT_MOUSE = 4;  // CheckHitKeyAll: the mouse buttons
constexpr int DX_CHECKINPUT_ALL = DX_CHECKINPUT_KEY | DX_CHECKINPUT_PAD | DX_CHECKINPUT_MOUSE;

constexpr int DX_PLAYTYPE_BACK = 1;  // PlaySoundMem: return at once, the sound plays on

// Bits of the input word.
constexpr int PAD_INPUT_DOWN = 0x0001;
constexpr int PAD_INPUT_LEFT = 0x0002;
constexpr int PAD_INPUT_RIGHT = 0x0004;
constexpr int PAD_INPUT_UP = 0x0008;
constexpr int PAD_INPUT_1 = 0x0010;
constexpr int PAD_INPUT_2 = 0x0020;
constexpr int PAD_INPUT_3 = 0x0040;
constexpr int PAD_INPUT_4 = 0x0080;
constexpr int PAD_INPUT_5 = 0x0100;
constexpr int PAD_INPUT_6 = 0x0200;
constexpr int PAD_INPUT_7 = 0x0400;
constexpr int PAD_INPUT_8 = 0x0800;
constexpr int PAD_INPUT_9 = 0x1000;
constexpr int PAD_INPUT_10 = 0x2000;

// Key codes, numbered like the DirectInput keyboard scan codes.
constexpr int KEY_INPUT_ESCAPE = 0x01;
constexpr int KEY_INPUT_1 = 0x02;
constexpr int KEY_INPUT_2 = 0x03;
constexpr int KEY_INPUT_3 = 0x04;
constexpr int KEY_INPUT_4 = 0x05;
constexpr int KEY_INPUT_5 = 0x06;
constexpr int KEY_INPUT_6 = 0x07;
constexpr int KEY_INPUT_7 = 0x08;
constexpr int KEY_INPUT_8 = 0x09;
constexpr int KEY_INPUT_9 = 0x0A;
constexpr int KEY_INPUT_0 = 0x0B;
constexpr int KEY_INPUT_MINUS = 0x0C;
constexpr int KEY_INPUT_BACK = 0x0E;
constexpr int KEY_INPUT_TAB = 0x0F;
constexpr int KEY_INPUT_Q = 0x10;
constexpr int KEY_INPUT_W = 0x11;
constexpr int KEY_INPUT_E = 0x12;
constexpr int KEY_INPUT_R = 0x13;
constexpr int KEY_INPUT_T = 0x14;
constexpr int KEY_INPUT_Y = 0x15;
constexpr int KEY_INPUT_U = 0x16;
constexpr int KEY_INPUT_I = 0x17;
constexpr int KEY_INPUT_O = 0x18;
constexpr int KEY_INPUT_P = 0x19;
constexpr int KEY_INPUT_LBRACKET = 0x1A;
constexpr int KEY_INPUT_RBRACKET = 0x1B;
constexpr int KEY_INPUT_RETURN = 0x1C;
constexpr int KEY_INPUT_LCONTROL = 0x1D;
constexpr int KEY_INPUT_A = 0x1E;
constexpr int KEY_INPUT_S = 0x1F;
constexpr int KEY_INPUT_D = 0x20;
constexpr int KEY_INPUT_F = 0x21;
constexpr int KEY_INPUT_G = 0x22;
constexpr int KEY_INPUT_H = 0x23;
constexpr int KEY_INPUT_J = 0x24;
constexpr int KEY_INPUT_K = 0x25;
constexpr int KEY_INPUT_L = 0x26;
constexpr int KEY_INPUT_SEMICOLON = 0x27;
constexpr int KEY_INPUT_LSHIFT = 0x2A;
constexpr int KEY_INPUT_BACKSLASH = 0x2B;
constexpr int KEY_INPUT_Z = 0x2C;
constexpr int KEY_INPUT_X = 0x2D;
constexpr int KEY_INPUT_C = 0x2E;
constexpr int KEY_INPUT_V = 0x2F;
constexpr int KEY_INPUT_B = 0x30;
constexpr int KEY_INPUT_N = 0x31;
constexpr int KEY_INPUT_M = 0x32;
constexpr int KEY_INPUT_COMMA = 0x33;
constexpr int KEY_INPUT_PERIOD = 0x34;
constexpr int KEY_INPUT_SLASH = 0x35;
constexpr int KEY_INPUT_RSHIFT = 0x36;
constexpr int KEY_INPUT_MULTIPLY = 0x37;
constexpr int KEY_INPUT_LALT = 0x38;
constexpr int KEY_INPUT_SPACE = 0x39;
constexpr int KEY_INPUT_CAPSLOCK = 0x3A;
constexpr int KEY_INPUT_F1 = 0x3B;
constexpr int KEY_INPUT_F2 = 0x3C;
constexpr int KEY_INPUT_F3 = 0x3D;
constexpr int KEY_INPUT_F4 = 0x3E;
constexpr int KEY_INPUT_F5 = 0x3F;
constexpr int KEY_INPUT_F6 = 0x40;
constexpr int KEY_INPUT_F7 = 0x41;
constexpr int KEY_INPUT_F8 = 0x42;
constexpr int KEY_INPUT_F9 = 0x43;
constexpr int KEY_INPUT_F10 = 0x44;
constexpr int KEY_INPUT_NUMLOCK = 0x45;
constexpr int KEY_INPUT_SCROLL = 0x46;
constexpr int KEY_INPUT_NUMPAD7 = 0x47;
constexpr int KEY_INPUT_NUMPAD8 = 0x48;
constexpr int KEY_INPUT_NUMPAD9 = 0x49;
constexpr int KEY_INPUT_SUBTRACT = 0x4A;
constexpr int KEY_INPUT_NUMPAD4 = 0x4B;
constexpr int KEY_INPUT_NUMPAD5 = 0x4C;
constexpr int KEY_INPUT_NUMPAD6 = 0x4D;
constexpr int KEY_INPUT_ADD = 0x4E;
constexpr int KEY_INPUT_NUMPAD1 = 0x4F;
constexpr int KEY_INPUT_NUMPAD2 = 0x50;
constexpr int KEY_INPUT_NUMPAD3 = 0x51;
constexpr int KEY_INPUT_NUMPAD0 = 0x52;
constexpr int KEY_INPUT_DECIMAL = 0x53;
constexpr int KEY_INPUT_F11 = 0x57;
constexpr int KEY_INPUT_F12 = 0x58;
constexpr int KEY_INPUT_KANA = 0x70;
constexpr int KEY_INPUT_CONVERT = 0x79;
constexpr int KEY_INPUT_NOCONVERT = 0x7B;
constexpr int KEY_INPUT_YEN = 0x7D;
constexpr int KEY_INPUT_KANJI = 0x94;
constexpr int KEY_INPUT_NUMPADENTER = 0x9C;
constexpr int KEY_INPUT_RCONTROL = 0x9D;
constexpr int KEY_INPUT_DIVIDE = 0xB5;
constexpr int KEY_INPUT_RALT = 0xB8;
constexpr int KEY_INPUT_PAUSE = 0xC5;
constexpr int KEY_INPUT_HOME = 0xC7;
constexpr int KEY_INPUT_UP = 0xC8;
constexpr int KEY_INPUT_PGUP = 0xC9;
constexpr int KEY_INPUT_LEFT = 0xCB;
constexpr int KEY_INPUT_RIGHT = 0xCD;
constexpr int KEY_INPUT_END = 0xCF;
constexpr int KEY_INPUT_DOWN = 0xD0;
constexpr int KEY_INPUT_PGDN = 0xD1;
constexpr int KEY_INPUT_INSERT = 0xD2;
constexpr int KEY_INPUT_DELETE = 0xD3;
constexpr int KEY_INPUT_LWIN = 0xDB;
constexpr int KEY_INPUT_RWIN = 0xDC;
constexpr int KEY_INPUT_APPS = 0xDD;

// ---- The game's own entry ------------------------------------------------------------------------

// The game's entry point (see the top of this file): 0 after a normal end, -1 when the kit could not start.
#if defined(_WIN32)
// There the process entry is Windows' own WinMain, a name the compiler always gives C linkage, so the
// two would be one symbol: the game's entry is linked under another name.
#define WinMain ZorbGameMain
#endif
int WinMain();

// ---- Start-up and shutdown ---------------------------------------------------------------------

// Chooses the icon resource that the window shows; call before DxLib_Init.
int SetWindowIconID(int id);
// Sets the window title (UTF-8); call before DxLib_Init.
int SetMainWindowText(const char* text);
// 1: a window (the only mode the kit offers); call before DxLib_Init.
int ChangeWindowMode(int windowed);
// Opens the 640 x 480 window, sound, input and the random generator. 0 on success; -1 (with a message
// saying why) when the kit cannot start, for instance without a display.
int DxLib_Init();
// Closes the window and releases everything the kit holds. 0; -1 when the window had been lost rather
// than closed (its display went away): the game ended as if it had been closed.
int DxLib_End();
// Handles the window's pending messages. 0 while the program may go on, -1 once the window has been
// closed. Blocks while the window is not active.
int ProcessMessage();

// ---- Pictures and drawing ----------------------------------------------------------------------

// Sets the colour that pictures loaded from now on leave undrawn.
int SetTransColor(int red, int green, int blue);
// Loads a BMP picture ("media\x.bmp": backslash paths are mapped to the media folder). Returns its
// handle; a file that cannot be loaded gives -1, with which drawing does nothing. The file is judged by
// its headers now and closed; its pixels are read when the picture is first drawn.
int LoadGraph(const char* path, int notUse3DFlag = 0);
// Chooses the drawing target; DX_SCREEN_BACK is the one target the kit has.
int SetDrawScreen(int screen);
// Clears the back buffer to black.
int ClearDrawScreen();
// Draws a picture with its top-left corner at (x, y), clipped at the edges; with transFlag 1 the
// transparent colour is left undrawn. Returns 0, or -1 for a handle that draws nothing.
int DrawGraph(int x, int y, int graphHandle, int transFlag);
// Presents the back buffer, paced at 60 frames a second; the back buffer keeps its contents.
int ScreenFlip();

// ---- Text --------------------------------------------------------------------------------------

// Sets the pixel size of the default font (a bold Japanese gothic, fixed pitch, not anti-aliased).
int SetFontSize(int fontSize);
// The colour value for DrawFormatString.
unsigned int GetColor(int red, int green, int blue);
// Formats as printf does and draws the UTF-8 text with its top-left corner at (x, y).
int DrawFormatString(int x, int y, unsigned int color, const char* format, ...) KIT_PRINTF_FORMAT(4, 5);

// ---- Sound -------------------------------------------------------------------------------------

// Loads a sound (MP3, WAV, OGG) to play from memory with bufferNum voices. Returns its handle; -1
// when it cannot be loaded or there is no audio device, with which playing does nothing.
int LoadSoundMem(const char* path, int bufferNum = 3, int unionHandle = -1);
// Plays the sound from its beginning on a free voice. DX_PLAYTYPE_BACK returns at once.
int PlaySoundMem(int soundHandle, int playType, int topPositionFlag = 1);

// ---- Input -------------------------------------------------------------------------------------

// The input word: PAD_INPUT_* bits of the keys and controller controls held now. The devices are read
// afresh at most once per millisecond; two reads within one millisecond see the same state.
int GetJoypadInputState(int inputType);
// 1 while the key with this KEY_INPUT_* code is held, else 0.
int CheckHitKey(int keyCode);
// Non-zero while anything of checkType is held: the lowest key code held, or -1 for a controller or
// mouse button; 0 when nothing is held. Caps Lock, Kana and Kanji do not count.
int CheckHitKeyAll(int checkType = DX_CHECKINPUT_ALL);
// Waits until nothing is held, then until something is pressed; returns at once, with 0, once the
// window has been closed.
int WaitKey();

// ---- Time and chance ---------------------------------------------------------------------------

// Waits ms milliseconds while handling the window's messages; returns early once the window is closed.
int WaitTimer(int ms);
// A uniform random integer from 0 to max, both included.
int GetRand(int max);

// ---- Files -------------------------------------------------------------------------------------

// Opens a file for reading line by line; 0 when it cannot be opened (a regular file only: a folder, a
// device or a pipe is refused at once), and the kit then says which file and why.
int FileRead_open(const char* path, int async = 0);
// Non-zero exactly when the read position is at the end of the file.
int FileRead_eof(int fileHandle);
// Reads the next line (split at CR LF, at most 1022 bytes, Shift_JIS pairs kept whole) into buffer,
// without its CR LF and followed by a zero byte. Returns the line's length, or -1 at the end of file.
int FileRead_gets(char* buffer, int bufferSize, int fileHandle);
// Closes the file.
int FileRead_close(int fileHandle);
// The name of the level the player chose to play in place of the game's own (a file's name, or where it
// came from), or "" when the game's own levels are played. While there is one, each of the game's level
// files "media\mapN.txt" opens as that level.
const char* GetPlayerLevelName();

// ---- Messages ----------------------------------------------------------------------------------

// Formats as printf does and tells the player: one line on stderr that names the program ("zorb: TEXT"),
// in a message box on Windows when the game was started without a console. For what the game wants a
// player or a level's author to know, such as a level it cannot play as its author meant.
int ReportFormatString(const char* format, ...) KIT_PRINTF_FORMAT(1, 2);
