// screen_fit_test.cpp -- the picture's place in windows of every shape, the starting multiple, and the
// scaler checked pixel by pixel against the nearest-source rule.
#include "platform/common/screen_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using screen_fit::Rect;

struct PlaceCase {
  const char* name;
  int width, height;
  Rect place;
};

class PicturePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PicturePlace, LargestWholeMultipleCentredOrShrunkToFit) {
  EXPECT_EQ(screen_fit::PicturePlace(GetParam().width, GetParam().height), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(Windows, PicturePlace,
                         ::testing::Values(PlaceCase{"Exact", 640, 480, {0, 0, 640, 480}},
                                           PlaceCase{"Double", 1280, 960, {0, 0, 1280, 960}},
                                           PlaceCase{"FullHdIsTwiceWithBorders", 1920, 1080, {320, 60, 1280, 960}},
                                           PlaceCase{"JustShortOfDoubleStaysSingle", 1279, 1000, {319, 260, 640, 480}},
                                           PlaceCase{"HugeSquare", 3000, 3000, {220, 540, 2560, 1920}},
                                           PlaceCase{"NarrowSliver", 10, 480, {0, 236, 10, 7}},
                                           PlaceCase{"LowAndWide", 700, 200, {217, 0, 266, 200}},
                                           PlaceCase{"OnePixelShort", 639, 480, {0, 0, 639, 479}},
                                           PlaceCase{"TooSmallForAnyPixelRow", 1, 1, {}},
                                           PlaceCase{"NoWidth", 0, 480, {}}, PlaceCase{"Negative", -5, 480, {}}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

struct StartCase {
  const char* name;
  int usableWidth, usableHeight, frameWidth, frameHeight;
  int scale;
};

class StartingScale : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartingScale, LargestMultipleWhoseWindowFits) {
  const StartCase& c = GetParam();
  EXPECT_EQ(screen_fit::StartingScale(c.usableWidth, c.usableHeight, c.frameWidth, c.frameHeight), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, StartingScale,
    ::testing::Values(StartCase{"Xga", 1024, 768, 2, 30, 1}, StartCase{"FullHd", 1920, 1040, 2, 30, 2},
                      StartCase{"Qhd", 2560, 1400, 2, 30, 2}, StartCase{"QhdWithoutFrame", 2560, 1440, 0, 0, 3},
                      StartCase{"Uhd", 3840, 2120, 2, 30, 4}, StartCase{"SmallerThanThePicture", 800, 400, 2, 30, 1}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

struct OpeningCase {
  const char* name;
  screen_fit::Monitor monitor;
  int requestedScale;
  screen_fit::Rect place;  // the window's corner (its frame's) and its client area's size
};

class OpeningPlace : public ::testing::TestWithParam<OpeningCase> {};

// A frame of 16 x 48 around the client area, as a window manager's border and title bar.
TEST_P(OpeningPlace, CentredOnTheUsableAreaWithItsCornerInside) {
  const OpeningCase& c = GetParam();
  EXPECT_EQ(screen_fit::OpeningPlace(c.monitor, c.requestedScale, 16, 48), c.place);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, OpeningPlace,
    ::testing::Values(
        OpeningCase{"FullHd", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 0, {312, 36, 1280, 960}},
        // A panel along the bottom leaves no room for twice the picture.
        OpeningCase{"PanelBelow", {{0, 0, 1920, 1080}, {0, 0, 1920, 1000}}, 0, {632, 236, 640, 480}},
        // The monitor right of another: the window opens on it, not across the seam.
        OpeningCase{"SecondMonitor", {{1366, 0, 1920, 1080}, {1366, 0, 1920, 1080}}, 0, {1678, 36, 1280, 960}},
        // A multiple larger than the monitor: the title bar stays on it.
        OpeningCase{"LargerThanTheMonitor", {{0, 0, 1024, 768}, {0, 24, 1024, 744}}, 3, {0, 24, 1920, 1440}},
        // Monitors smaller than the picture: the window opens below its size, whole on the monitor; a
        // multiple the player asked for is kept.
        OpeningCase{"WideSmallPanel", {{0, 0, 800, 480}, {0, 0, 800, 480}}, 0, {104, 0, 576, 432}},
        OpeningCase{"Qvga", {{0, 0, 320, 240}, {0, 0, 320, 240}}, 0, {24, 0, 256, 192}},
        OpeningCase{"QvgaAtTheAskedMultiple", {{0, 0, 320, 240}, {0, 0, 320, 240}}, 1, {0, 0, 640, 480}},
        // No usable area known: the whole monitor.
        OpeningCase{"NoUsableArea", {{0, 0, 1280, 1024}, {}}, 0, {312, 248, 640, 480}}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

struct CascadeCase {
  const char* name;
  std::vector<screen_fit::Rect> others;  // the corners of the program's windows already open
  screen_fit::Rect place;
};

class CascadedPlace : public ::testing::TestWithParam<CascadeCase> {};

// A window of 640 x 480 with a frame of 16 x 48, centred at (312, 248) on a 1280 x 1024 monitor whose
// usable area ends 40 px above its bottom; a title bar is 40 px high.
TEST_P(CascadedPlace, NoEarlierWindowsTitleBarIsCovered) {
  const screen_fit::Monitor monitor{{0, 0, 1280, 1024}, {0, 0, 1280, 984}};
  EXPECT_EQ(screen_fit::CascadedPlace({312, 228, 640, 480}, GetParam().others, monitor, 40, 16, 48), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CascadedPlace,
    ::testing::Values(CascadeCase{"Alone", {}, {312, 228, 640, 480}},
                      CascadeCase{"ElsewhereOnTheMonitor", {{0, 0, 640, 480}}, {312, 228, 640, 480}},
                      CascadeCase{"OnTheFirst", {{312, 228, 640, 480}}, {352, 268, 640, 480}},
                      // Moved a little by the player: still in the way of its title bar.
                      CascadeCase{"NearlyOnTheFirst", {{320, 240, 640, 480}}, {352, 268, 640, 480}},
                      CascadeCase{"OnTheFirstTwo", {{312, 228, 640, 480}, {352, 268, 640, 480}}, {392, 308, 640, 480}},
                      // The next step would leave the usable area: the window starts over at its corner.
                      CascadeCase{"AtTheAreasEnd",
                                  {{312, 228, 640, 480},
                                   {352, 268, 640, 480},
                                   {392, 308, 640, 480},
                                   {432, 348, 640, 480},
                                   {472, 388, 640, 480},
                                   {512, 428, 640, 480}},
                                  {0, 0, 640, 480}},
                      CascadeCase{"AtTheAreasEndAndItsCorner",
                                  {{312, 228, 640, 480},
                                   {352, 268, 640, 480},
                                   {392, 308, 640, 480},
                                   {432, 348, 640, 480},
                                   {472, 388, 640, 480},
                                   {512, 428, 640, 480},
                                   {0, 0, 640, 480}},
                                  {40, 40, 640, 480}}),
    [](const ::testing::TestParamInfo<CascadeCase>& info) { return std::string(info.param.name); });

struct MonitorCase {
  const char* name;
  int x, y;  // the point
  int primary;
  int chosen;
};

class MonitorAt : public ::testing::TestWithParam<MonitorCase> {};

// A 1366 x 768 laptop panel, lower than a 1920 x 1080 monitor on its right.
TEST_P(MonitorAt, ThePointsMonitorElseThePrimary) {
  const MonitorCase& c = GetParam();
  const std::vector<screen_fit::Rect> monitors = {{0, 312, 1366, 768}, {1366, 0, 1920, 1080}};
  EXPECT_EQ(screen_fit::MonitorAt(monitors, c.primary, c.x, c.y), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Points, MonitorAt,
                         ::testing::Values(MonitorCase{"OnTheLaptop", 10, 500, 1, 0},
                                           MonitorCase{"OnTheOther", 1366, 0, 0, 1},
                                           MonitorCase{"LastPixelOfTheLaptop", 1365, 1079, 1, 0},
                                           // Above the laptop's panel, where no monitor is.
                                           MonitorCase{"NowhereThePrimary", 10, 10, 1, 1},
                                           MonitorCase{"NowhereNoPrimaryTheFirst", -5, -5, 7, 0}),
                         [](const ::testing::TestParamInfo<MonitorCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(MonitorAt, NoMonitors) { EXPECT_EQ(screen_fit::MonitorAt({}, 0, 0, 0), -1); }

// The monitors change under a window: the laptop's panel and a monitor on its right, then one of them
// switched off, or given a new mode.
const std::vector<screen_fit::Rect> kLaptopAndMonitor = {{0, 312, 1366, 768}, {1366, 0, 1920, 1080}};

struct ChangeCase {
  const char* name;
  std::vector<screen_fit::Rect> now;
  screen_fit::Rect window;  // its outer rectangle
  bool gone;
  int goesTo;  // the monitor it is on now (MonitorOf)
};

class MonitorsChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(MonitorsChange, AWindowMovesOnlyWhenItsMonitorWentAway) {
  const ChangeCase& c = GetParam();
  EXPECT_EQ(screen_fit::MonitorGone(kLaptopAndMonitor, c.now, c.window), c.gone);
  EXPECT_EQ(screen_fit::MonitorOf(c.now, 0, c.window), c.goesTo);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MonitorsChange,
    ::testing::Values(ChangeCase{"ItsMonitorSwitchedOff", {{0, 312, 1366, 768}}, {2000, 300, 656, 528}, true, 0},
                      ChangeCase{"TheOtherSwitchedOff", {{1366, 0, 1920, 1080}}, {2000, 300, 656, 528}, false, 0},
                      // Across the seam: on the monitor holding its centre, which stays.
                      ChangeCase{"AcrossTheSeamItsCentreStays", {{0, 312, 1366, 768}}, {1000, 400, 656, 528}, false, 0},
                      // A smaller mode: the centre falls off the monitor, which it still overlaps.
                      ChangeCase{
                          "ASmallerMode", {{0, 312, 1366, 768}, {1366, 0, 1024, 768}}, {2100, 500, 656, 528}, true, 1},
                      // The player had put it where no monitor is (above the laptop's panel): it stays.
                      ChangeCase{"PutWhereNoMonitorWas", {{0, 312, 1366, 768}}, {100, -200, 656, 528}, false, 0},
                      // No monitor known now (a server that tells of none): nothing to move it onto.
                      ChangeCase{"NoMonitorsNow", {}, {2000, 300, 656, 528}, false, -1}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

struct PlaceOnCase {
  const char* name;
  screen_fit::Monitor monitor;
  screen_fit::Rect window;  // the frame's corner and the client area's size
  screen_fit::Rect place;
};

class PlaceOn : public ::testing::TestWithParam<PlaceOnCase> {};

// With a frame of 16 x 48, as OpeningPlace's cases.
TEST_P(PlaceOn, CentredAtItsSizeWhenItFitsElseAtTheOpeningSize) {
  const PlaceOnCase& c = GetParam();
  EXPECT_EQ(screen_fit::PlaceOn(c.monitor, c.window, 16, 48), c.place);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, PlaceOn,
    ::testing::Values(
        PlaceOnCase{"ItsSizeFits", {{0, 0, 1366, 768}, {0, 0, 1366, 740}}, {2000, 300, 640, 480}, {355, 106, 640, 480}},
        PlaceOnCase{
            "APlayersSizeFits", {{0, 0, 1366, 768}, {0, 0, 1366, 768}}, {1500, 0, 1000, 300}, {175, 210, 1000, 300}},
        // Twice the picture does not fit the laptop: the size a window opens at there.
        PlaceOnCase{"TooLarge", {{0, 0, 1366, 768}, {0, 0, 1366, 768}}, {1400, 36, 1280, 960}, {355, 120, 640, 480}},
        PlaceOnCase{"OnAMonitorRightOfAnother", {{1366, 0, 1920, 1080}, {}}, {0, 0, 640, 480}, {1998, 276, 640, 480}}),
    [](const ::testing::TestParamInfo<PlaceOnCase>& info) { return std::string(info.param.name); });

// A picture whose every pixel differs from every other, so that a pixel taken from the wrong place shows.
std::vector<uint32_t> NumberedPicture() {
  std::vector<uint32_t> picture(screen_fit::kPictureWidth * screen_fit::kPictureHeight);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i) + 1;
  return picture;
}

constexpr uint32_t kPadding = 0xDEADBEEF;

struct ScaleCase {
  int width, height;
};

// Names a case after its window size.
struct SizeName {
  std::string operator()(const ::testing::TestParamInfo<ScaleCase>& info) const {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
  }
};

class Scaler : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaler, EachPixelIsItsNearestSourceAndTheBordersAreBlack) {
  const int width = GetParam().width, height = GetParam().height;
  const int pitchPixels = width + 3;  // rows padded, as a window surface's may be
  std::vector<uint32_t> dest(static_cast<size_t>(pitchPixels) * height, kPadding);
  const std::vector<uint32_t> picture = NumberedPicture();
  const Rect place = screen_fit::PicturePlace(width, height);
  screen_fit::ScaleAll(picture.data(), dest.data(), pitchPixels * 4, width, height, place);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < pitchPixels; ++x) {
      uint32_t expected = 0;
      if (x >= width) {
        expected = kPadding;
      } else if (x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height) {
        const int sx = (x - place.x) * screen_fit::kPictureWidth / place.width;
        const int sy = (y - place.y) * screen_fit::kPictureHeight / place.height;
        expected = picture[sy * screen_fit::kPictureWidth + sx];
      }
      wrong += dest[static_cast<size_t>(y) * pitchPixels + x] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, Scaler,
                         ::testing::Values(ScaleCase{640, 480}, ScaleCase{1280, 960}, ScaleCase{1920, 1080},
                                           ScaleCase{1925, 1441}, ScaleCase{2560, 1920}, ScaleCase{700, 200},
                                           ScaleCase{10, 480}, ScaleCase{639, 479}),
                         SizeName());

TEST(ScaleRows, DrawsOnlyTheRowsTheSourceRowsCover) {
  const int width = 1920, height = 1080;
  std::vector<uint32_t> dest(static_cast<size_t>(width) * height, kPadding);
  const std::vector<uint32_t> picture = NumberedPicture();
  const Rect place = screen_fit::PicturePlace(width, height);  // twice, 60 rows down
  screen_fit::ScaleRows(picture.data(), 100, 102, dest.data(), width * 4, place);
  int first = 0, end = 0;
  screen_fit::CoveredRows(place, 100, 102, first, end);
  EXPECT_EQ(first, 260);
  EXPECT_EQ(end, 264);
  for (int y = 0; y < height; ++y) {
    const bool drawn = y >= first && y < end;
    EXPECT_EQ(dest[static_cast<size_t>(y) * width + place.x] != kPadding, drawn) << "row " << y;
    EXPECT_EQ(dest[static_cast<size_t>(y) * width + place.x - 1], kPadding) << "row " << y;
  }
}

// A frame that changed only in some rows redraws only those: the window must then show exactly what a
// whole redraw would, also where a window row shows no picture row of its own or several of them.
class PartialRedraw : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PartialRedraw, RandomRowBandsGiveTheWholePicturesScale) {
  const int width = GetParam().width, height = GetParam().height;
  const Rect place = screen_fit::PicturePlace(width, height);
  std::vector<uint32_t> picture = NumberedPicture();
  std::vector<uint32_t> shown(static_cast<size_t>(width) * height, kPadding);
  screen_fit::ScaleAll(picture.data(), shown.data(), width * 4, width, height, place);
  std::mt19937 random(GetParam().width * 1000 + GetParam().height);
  for (int round = 0; round < 40; ++round) {
    int first = std::uniform_int_distribution<int>(0, screen_fit::kPictureHeight - 1)(random);
    int end = std::uniform_int_distribution<int>(first + 1, std::min(first + 40, screen_fit::kPictureHeight))(random);
    // The frame changes in rows [first, end) only; they alone are redrawn.
    for (int y = first; y < end; ++y) {
      for (int x = 0; x < screen_fit::kPictureWidth; ++x) picture[y * screen_fit::kPictureWidth + x] += 0x01000000;
    }
    screen_fit::ScaleRows(picture.data(), first, end, shown.data(), width * 4, place);
    std::vector<uint32_t> whole(shown.size(), kPadding);
    screen_fit::ScaleAll(picture.data(), whole.data(), width * 4, width, height, place);
    int stale = 0;
    for (size_t i = 0; i < shown.size(); ++i) stale += shown[i] != whole[i];
    ASSERT_EQ(stale, 0) << "after rows [" << first << ", " << end << ") at " << width << " x " << height;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PartialRedraw,
                         ::testing::Values(ScaleCase{700, 200}, ScaleCase{10, 480}, ScaleCase{639, 479}), SizeName());

}  // namespace
