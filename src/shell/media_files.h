// media_files.h -- the files of the game's media folder, each named once, as the game names them: the
// pictures, the sound and the levels.
//
// The game loads them by these names (main_loop.cpp, dot_count_screen.cpp). The kit knows the game's media
// folder by the list of them all (the one header of the game's it includes), and the page draws its level
// workshop with the pictures (web_exports.cpp): none of them keeps a copy.
#pragma once

// The hero by frame and facing, as imgPlayer holds them: [animFrame][playerDir - 1]. The up and down
// facings take their second frame from each other's file name.
inline constexpr const char* kPlayerPictures[2][4] = {
    {"media\\I-5-1.bmp", "media\\I-5-2.bmp", "media\\I-5-3.bmp", "media\\I-5-4.bmp"},
    {"media\\I-5-1-0.bmp", "media\\I-5-2-0.bmp", "media\\I-5-4-0.bmp", "media\\I-5-3-0.bmp"},
};
inline constexpr const char* kDotPicture = "media\\tama.bmp";
inline constexpr const char* kKeyWallPicture = "media\\kagikabe.bmp";
inline constexpr const char* kKeyPicture = "media\\key.bmp";
inline constexpr const char* kKeyWallOpenPicture = "media\\kesu.bmp";
inline constexpr const char* kStarPicture = "media\\hosi.bmp";
inline constexpr const char* kMunchPictures[3] = {"media\\zorb1.bmp", "media\\zorb2.bmp", "media\\zorb3.bmp"};
inline constexpr const char* kEnemyPicture = "media\\I-1-1hidari.bmp";
inline constexpr const char* kTitlePicture = "media\\taitoru.bmp";
inline constexpr const char* kExplosionPicture = "media\\dokann.bmp";
inline constexpr const char* kWallPicture = "media\\renga.bmp";
inline constexpr const char* kClearPicture = "media\\clear.bmp";
inline constexpr const char* kGameOverPicture = "media\\over.bmp";
inline constexpr const char* kCountBackPicture = "media\\haikei.bmp";
inline constexpr const char* kEnemyAltPicture = "media\\tekikun.bmp";

inline constexpr const char* kExplosionSound = "media\\bakuhatu.mp3";

// Level n, 1 to kLevelCount, is the file this names with n.
inline constexpr const char* kLevelFileFormat = "media\\map%d.txt";
inline constexpr int kLevelCount = 4;

// Every picture and the sound; with the levels, every file of the media folder.
inline constexpr const char* kPicturesAndSound[] = {
    kPlayerPictures[0][0], kPlayerPictures[1][0], kPlayerPictures[0][1], kPlayerPictures[1][1], kPlayerPictures[0][2],
    kPlayerPictures[1][2], kPlayerPictures[0][3], kPlayerPictures[1][3], kDotPicture,           kKeyWallPicture,
    kKeyPicture,           kKeyWallOpenPicture,   kStarPicture,          kMunchPictures[0],     kMunchPictures[1],
    kMunchPictures[2],     kEnemyPicture,         kTitlePicture,         kExplosionPicture,     kWallPicture,
    kClearPicture,         kGameOverPicture,      kCountBackPicture,     kEnemyAltPicture,      kExplosionSound,
};
