// soak_main.cpp -- zorb-soak: the whole game through WinMain on the headless kit for a million frames or
// more, with random input from a fixed seed, checking the game's rules after every frame.
//
// The input is chosen frame by frame from what is on the screen: level keys on the title, the arrow and
// Space on the dot-count screen, Space on the result screens, and in play either random keys or a pilot
// that walks to the key and then to the star, so that games end both ways. Esc is never pressed.
//
// After every presented frame it checks that
//   - the player's square stands on no blocking cell, read from the grid under it (unless the level walls
//     in the start),
//   - the score is 150 plus 50 for each dot eaten in this game, and no dot comes back once eaten,
//   - no two enemies' circles come closer than 27 px, centre to centre (28 at placement, one pixel less
//     after a 3-px step tested as a 2-px one),
// and at the end that games were both cleared and lost (a rule that kept either from happening, or input
// that never reached it, fails the soak), and that memory stayed flat: the resident size after the warm-up
// and at the end.
//
// With --maze D every game is played on a generated maze of difficulty D, a new one each game (seeds from
// the soak's seed on), as a player who plays maze after maze.
//
// A level that can be neither cleared nor lost (the start walled in, no star and no enemy that can reach
// the player) leaves only Esc; a game that lasts five minutes therefore ends its run of the program, and
// the next run starts afresh, as a player would start the game again.
#if defined(__linux__)
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "actors/contact.h"
#include "maze/maze.h"
#include "maze_gen/maze_gen.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_for_tools.h"
#include "shell/game_state.h"
#include "square_cells.h"

namespace {

constexpr int64_t kFrameMicros = 16'667;
constexpr long kWarmUpFrames = 10'000;
constexpr long kLongestGameFrames = 18'000;
constexpr long kRandomPlayFrames = 3'000;

// 0 where the system does not tell (it does on Linux).
long ResidentKilobytes() {
  long resident = 0;
#if defined(__linux__)
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  resident *= sysconf(_SC_PAGESIZE) / 1024;
#endif
  return resident;
}

bool Playing(int scene) { return scene >= 1 && scene <= 4; }
bool GameShown(int scene) { return Playing(scene) || scene == kSceneGameOver || scene == kSceneCleared; }

// Distances, in moves of 4 px, from every player position to the nearest one that touches a goal circle.
// Positions are multiples of 4 from -64 to 636 (x) and 476 (y): the player can stand nowhere else.
class Pilot {
 public:
  void Aim(int goalX, int goalY, float goalRadius) {
    distance_.assign(kColumns * kRows, -1);
    std::deque<int> queue;
    for (int i = 0; i < kColumns * kRows; ++i) {
      if (Free(i) && CirclesOverlap(X(i), Y(i), game.playerRadius, goalX, goalY, goalRadius)) {
        distance_[i] = 0;
        queue.push_back(i);
      }
    }
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      for (const Move& move : kMoves) {
        const int next = Neighbour(at, move);
        if (next >= 0 && distance_[next] < 0 && Free(next)) {
          distance_[next] = distance_[at] + 1;
          queue.push_back(next);
        }
      }
    }
  }
  // The arrow that brings the player closer to the goal, or 0 when it cannot get there.
  int Key(int x, int y) const {
    const int at = Index(x, y);
    if (at < 0 || distance_.empty() || distance_[at] <= 0) return 0;
    for (const Move& move : kMoves) {
      const int next = Neighbour(at, move);
      if (next >= 0 && distance_[next] >= 0 && distance_[next] < distance_[at]) return move.key;
    }
    return 0;
  }

 private:
  struct Move {
    int dx, dy, key;
  };
  static constexpr Move kMoves[] = {
      {0, -1, KEY_INPUT_UP}, {0, 1, KEY_INPUT_DOWN}, {-1, 0, KEY_INPUT_LEFT}, {1, 0, KEY_INPUT_RIGHT}};
  static constexpr int kOrigin = -64;
  static constexpr int kColumns = 176;
  static constexpr int kRows = 136;

  static int X(int i) { return kOrigin + 4 * (i % kColumns); }
  static int Y(int i) { return kOrigin + 4 * (i / kColumns); }
  static int Index(int x, int y) {
    if ((x - kOrigin) % 4 != 0 || (y - kOrigin) % 4 != 0) return -1;
    const int c = (x - kOrigin) / 4, r = (y - kOrigin) / 4;
    return c >= 0 && c < kColumns && r >= 0 && r < kRows ? r * kColumns + c : -1;
  }
  static int Neighbour(int i, const Move& move) {
    const int c = i % kColumns + move.dx, r = i / kColumns + move.dy;
    return c >= 0 && c < kColumns && r >= 0 && r < kRows ? r * kColumns + c : -1;
  }
  static bool Free(int i) { return CanPass(X(i) + 16, Y(i) + 16, 10) == 1; }

  std::vector<int> distance_;
};

class Soak : public kit::Observer {
 public:
  Soak(long frames, uint64_t seed, int mazeDifficulty)
      : target_(frames), random_(seed), mazeDifficulty_(mazeDifficulty), mazeSeed_(seed) {}

  // The maze of the next game, when the soak plays generated mazes.
  void NextMaze() {
    if (mazeDifficulty_ == 0) return;
    std::string cells, why;
    if (!maze_gen::Generate(mazeSeed_ % (maze_gen::kLargestSeed + 1), mazeDifficulty_, maze_gen::kVersion, cells,
                            why)) {
      Fail("maze " + std::to_string(mazeSeed_) + ": " + why);
    }
    kit::SetPlayerLevel(cells, "maze");
    maze_ = cells;
    ++mazeSeed_;
  }

  void OnPresent() override {
    ++frames_;
    ++framesInScene_[game.scene];
    if (frames_ == kWarmUpFrames) warmKilobytes_ = ResidentKilobytes();
    Check();
    if (Playing(game.scene) && frames_ - gameStart_ > kLongestGameFrames) {
      ++abandoned_;
      std::printf("game %ld on level %d left after %ld frames (%s, key %s); the next run starts\n", games_, game.level,
                  kLongestGameFrames, piloted_ ? "piloted" : "random keys", game.keyTaken ? "taken" : "not taken");
      headless::CloseWindow();
      return;
    }
    if (frames_ >= target_ || failed_) {
      lastKilobytes_ = ResidentKilobytes();  // still in play: nothing has been released yet
      headless::CloseWindow();
      return;
    }
    ChooseInput();
  }

  long frames() const { return frames_; }
  bool failed() const { return failed_; }
  long warmKilobytes() const { return warmKilobytes_; }
  long lastKilobytes() const { return lastKilobytes_; }
  const std::map<int, long>& framesInScene() const { return framesInScene_; }
  long games() const { return games_; }
  long cleared() const { return cleared_; }
  long lost() const { return lost_; }
  bool done() const { return frames_ >= target_ || failed_; }
  // A new run of the program: the game's state starts afresh.
  void NewRun() {
    ++runs_;
    lastScene_ = -1;
    holdUntil_ = frames_;
  }
  long runs() const { return runs_; }

 private:
  void Fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    std::fprintf(stderr, "zorb-soak: frame %ld (scene %d, game %ld): %s\n", frames_, game.scene, games_, what.c_str());
  }

  void Check() {
    const bool newGame = Playing(game.scene) && !GameShown(lastScene_);
    if (Playing(lastScene_) && game.scene == kSceneCleared) ++cleared_;
    if (Playing(lastScene_) && game.scene == kSceneGameOver) ++lost_;
    if (Playing(lastScene_) && !Playing(game.scene)) NextMaze();
    lastScene_ = game.scene;
    if (newGame) StartOfGame();
    if (!GameShown(game.scene)) {
      if (game.score != 150) Fail("score " + std::to_string(game.score) + " outside a game");
      return;
    }
    const bool atStart = game.playerX == 32 && game.playerY == 32;
    if (!atStart && zorb_test::PlayerOnBlockingCell(game.playerX, game.playerY)) {
      Fail("the player stands in a wall at (" + std::to_string(game.playerX) + ", " + std::to_string(game.playerY) +
           ")");
    }
    for (int i = 0; i < game.dotCount && i < kMaxDots; ++i) {
      const bool active = game.dots[i].active != 0;
      if (active && !dotActive_[i]) Fail("dot " + std::to_string(i) + " came back after it was eaten");
      if (!active && dotActive_[i]) ++eaten_;
      dotActive_[i] = active;
    }
    if (game.score != 150 + 50 * eaten_) {
      Fail("score " + std::to_string(game.score) + " after " + std::to_string(eaten_) + " dots");
    }
    for (int i = 0; i < kEnemyCount; ++i) {
      for (int j = i + 1; j < kEnemyCount; ++j) {
        const Enemy& a = game.enemies[i];
        const Enemy& b = game.enemies[j];
        const int dx = a.x - b.x, dy = a.y - b.y;
        if (a.inPlay && b.inPlay && dx * dx + dy * dy < 27 * 27) {
          Fail("enemies " + std::to_string(i) + " and " + std::to_string(j) + " overlap at (" + std::to_string(a.x) +
               ", " + std::to_string(a.y) + ") and (" + std::to_string(b.x) + ", " + std::to_string(b.y) + ")");
        }
      }
    }
  }

  void StartOfGame() {
    ++games_;
    gameStart_ = frames_;
    eaten_ = 0;
    for (int i = 0; i < kMaxDots; ++i) dotActive_[i] = i < game.dotCount && game.dots[i].active != 0;
    if (game.score != 150) Fail("a game starts with score " + std::to_string(game.score));
    if (!maze_.empty() && std::string(&game.grid[0][0], sizeof game.grid) != maze_) {
      Fail("the game is not played on the maze generated for it");
    }
    piloted_ = Chance(0.7);
    aimedAtKey_ = -1;
  }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <size_t N>
  int OneOf(const int (&keys)[N]) {
    return keys[Between(0, static_cast<int>(N) - 1)];
  }

  // Holds the keys from now for the given number of frames, then nothing: also the waits inside a frame
  // (the title's and game-over screen's waits for release) see them let go.
  void Hold(std::vector<int> keys, int frames) {
    const int64_t now = headless::NowMicros();
    headless::Script script;
    script.changes.push_back({.atMicros = now, .keys = std::move(keys)});
    script.changes.push_back({.atMicros = now + frames * kFrameMicros - 1000, .keys = {}});
    headless::SetScript(script);
    holdUntil_ = frames_ + frames;
  }

  void ChooseInput() {
    // Random keys seldom find the star; after a while the pilot takes over.
    if (Playing(game.scene) && frames_ - gameStart_ > kRandomPlayFrames) piloted_ = true;
    if (Playing(game.scene) && piloted_) return Steer();
    if (frames_ < holdUntil_) return;
    static constexpr int kLevelKeys[] = {KEY_INPUT_Z, KEY_INPUT_X, KEY_INPUT_C, KEY_INPUT_Q, KEY_INPUT_A};
    static constexpr int kPlayKeys[] = {KEY_INPUT_UP,    KEY_INPUT_DOWN, KEY_INPUT_LEFT,
                                        KEY_INPUT_RIGHT, KEY_INPUT_D,    KEY_INPUT_W};
    static constexpr int kCountKeys[] = {KEY_INPUT_UP, KEY_INPUT_DOWN, KEY_INPUT_SPACE, KEY_INPUT_SPACE};
    if (Chance(0.3)) return Hold({}, Between(1, 20));
    switch (game.scene) {
      case kSceneTitle:
        return Hold({OneOf(kLevelKeys)}, Between(1, 6));
      case kSceneDotCount:
        return Hold({OneOf(kCountKeys)}, Between(1, 3));
      case kSceneGameOver:
      case kSceneCleared:
        return Hold({KEY_INPUT_SPACE}, Between(1, 40));
      default: {
        std::vector<int> keys;
        for (int n = Between(1, 3); n > 0; --n) keys.push_back(OneOf(kPlayKeys));
        return Hold(keys, Between(1, 30));
      }
    }
  }

  // To the key while it lies in the level and is not taken, then to the star; now and then a random key.
  void Steer() {
    const bool wantKey = game.keyTaken == 0 && game.keyRadius > 0.0f;
    if (aimedAtKey_ != (wantKey ? 1 : 0)) {
      aimedAtKey_ = wantKey ? 1 : 0;
      if (wantKey) {
        pilot_.Aim(game.keyX, game.keyY, game.keyRadius);
      } else {
        pilot_.Aim(game.starX, game.starY, game.starRadius);
      }
    }
    int key = pilot_.Key(game.playerX, game.playerY);
    if (key == 0 || Chance(0.1)) {
      static constexpr int kArrows[] = {KEY_INPUT_UP, KEY_INPUT_DOWN, KEY_INPUT_LEFT, KEY_INPUT_RIGHT, KEY_INPUT_D};
      key = OneOf(kArrows);
    }
    Hold({key}, 1);
  }

  long target_;
  std::mt19937_64 random_;
  long frames_ = 0;
  long holdUntil_ = 0;
  long warmKilobytes_ = 0;
  long lastKilobytes_ = 0;
  long games_ = 0;
  long gameStart_ = 0;
  long abandoned_ = 0;
  long cleared_ = 0;
  long lost_ = 0;
  long runs_ = 0;
  int mazeDifficulty_ = 0;
  uint64_t mazeSeed_ = 0;
  std::string maze_;
  int lastScene_ = -1;
  int eaten_ = 0;
  bool dotActive_[kMaxDots] = {};
  bool piloted_ = false;
  int aimedAtKey_ = -1;
  Pilot pilot_;
  bool failed_ = false;
  std::map<int, long> framesInScene_;
};

int Usage(const char* message) {
  std::fprintf(stderr,
               "zorb-soak: %s\nusage: zorb-soak [--frames N] [--seed S] [--media DIR] [--max-growth-kb K] [--maze D]\n"
               "Plays N frames (default 1000000) of random input through the game on the headless kit and\n"
               "checks its rules after every frame; exit status 1 on the first broken rule. With --maze D,\n"
               "every game is on a new generated maze of difficulty D (1 to 5).\n",
               message);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 1'000'000;
  uint64_t seed = 1;
  long maxGrowthKb = -1;
  int mazeDifficulty = 0;
  std::string media = "media";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
    const char* value = argv[++i];
    if (arg == "--frames") {
      frames = std::atol(value);
    } else if (arg == "--seed") {
      seed = std::strtoull(value, nullptr, 10);
    } else if (arg == "--media") {
      media = value;
    } else if (arg == "--max-growth-kb") {
      maxGrowthKb = std::atol(value);
    } else if (arg == "--maze") {
      mazeDifficulty = std::atoi(value);
      if (mazeDifficulty < maze_gen::kEasiest || mazeDifficulty > maze_gen::kHardest) {
        return Usage("--maze wants a difficulty from 1 to 5");
      }
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  if (frames < 1) return Usage("--frames wants a positive number");

  Soak soak(frames, seed, mazeDifficulty);
  soak.NextMaze();
  kit::SetObserver(&soak);
  int status = 0;
  while (!soak.done() && status == 0) {
    game = GameState{};
    kit::SetRandomSeed(seed + soak.runs());
    kit::SetMediaRoot(media);
    headless::SetScript({});
    soak.NewRun();
    status = WinMain();
  }
  kit::SetObserver(nullptr);
  const long endKilobytes = soak.lastKilobytes();

  std::printf("frames %ld, games %ld (%ld cleared, %ld lost), runs %ld, exit status %d\n", soak.frames(), soak.games(),
              soak.cleared(), soak.lost(), soak.runs(), status);
  for (const auto& [scene, count] : soak.framesInScene()) std::printf("  scene %d: %ld frames\n", scene, count);
  const long warm = soak.warmKilobytes() > 0 ? soak.warmKilobytes() : endKilobytes;
  std::printf("resident memory: %ld kB after %ld frames, %ld kB at the last frame (%+ld kB)\n", warm,
              std::min(kWarmUpFrames, soak.frames()), endKilobytes, endKilobytes - warm);
  if (soak.failed() || status != 0) return 1;
  if (soak.cleared() == 0 || soak.lost() == 0) {
    std::fprintf(stderr, "zorb-soak: %ld games cleared and %ld lost: the soak must see both\n", soak.cleared(),
                 soak.lost());
    return 1;
  }
  if (maxGrowthKb >= 0 && endKilobytes - warm > maxGrowthKb) {
    std::fprintf(stderr, "zorb-soak: memory grew by %ld kB (at most %ld allowed)\n", endKilobytes - warm, maxGrowthKb);
    return 1;
  }
  return 0;
}
