// english_texts.cpp -- the game's texts in English: each text as the game draws it, in Japanese, beside
// the English that is drawn in its place when the player asks for English (zorb --lang en).
//
// For a translator. The left column is the game's own text, to the byte: the kit finds a text by it,
// so it is never changed here. The right column is drawn instead, at the same place and size, with the
// same values: each %d (a number) and %s (a level's name) in the same order as on the left, and no other
// %-sequence. It must fit where the Japanese stands. The room of each is given below in half-width
// characters (a letter, a digit, a space, an ASCII sign): the glyph atlas draws a Japanese character about
// as wide as 1.8 of them, and Windows' MS Gothic about 2, so that a text that fits here fits there too.
// Write printable ASCII only (a straight ' for an apostrophe; the signs of the game's own texts, such as
// its arrow, may stay): the atlas holds no other Latin letter.
// tests/replays/english_screens_test.py shows each screen in both languages and checks that every English
// text lies where its Japanese one stood.
#include "platform/common/english_texts.h"

namespace kit {

const EnglishText kEnglishTexts[] = {
    // The title (size 25). Each level key's label: room for 13.
    {"レベル1(Zキー)", "Level 1 (Z)"},
    {"レベル2(Xキー)", "Level 2 (X)"},
    {"レベル3(Cキー)", "Level 3 (C)"},
    // The level a player chose, under the first label: "Level: my maze.txt". Nothing stands to its right,
    // but the widest name, a Friday's maze ("Level: Today's maze 2027-01-15 ★★★★★"), ends at the screen's
    // edge: no room to grow.
    {"レベル: %s", "Level: %s"},

    // The dot-count screen (size 18): the arrow at the count chosen, a sign that reads the same in
    // English, and under the counts the prompt, room for 13.
    {"→", "→"},
    {"スペースで決定", "Space to play"},

    // The play screen (size 18). The score, at the top: the Japanese has room for 5 and the number, and
    // nothing stands to its right ("Score " is 6, 3 pixels more).
    {"現在%d点", "Score %d"},
    // The player's coordinates in pixels, bottom left: room for 6 and the number.
    {"縦 座標%d", "Y %d"},
    {"横 座標%d", "X %d"},

    // The clear and game-over screens (size 35): the score, in the box where the picture says "score":
    // room for the number and 1.
    {"%d点", "%d"},
};

// The first words of a level's name (each %s above) where the name is a generated maze's: "今日の迷路
// 2027-01-15 ★★★" (today's maze, of that date and difficulty), "迷路 #48213 ★★" (the maze of that seed).
// The rest of the name (the date, the seed, the stars) stays as it is.
const EnglishText kEnglishNameWords[] = {
    {"今日の迷路 ", "Today's maze "},
    {"迷路 #", "Maze #"},
};

const std::span<const EnglishText> kEnglishTextTable(kEnglishTexts);
const std::span<const EnglishText> kEnglishNameWordTable(kEnglishNameWords);

}  // namespace kit
