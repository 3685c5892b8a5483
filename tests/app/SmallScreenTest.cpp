// The main window on a screen smaller than the tool was drawn for: where it goes at start-up,
// and how a drag that leaves it out of reach is undone. This program gives the offscreen
// platform a 1366 x 768 screen of its own.

#include "app/SafeApplication.h"
#include "app/WindowPlacement.h"
#include "support/AppRig.h"
#include "support/OffscreenScreen.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace servo::app {
namespace {

// The available area of the screen this program creates, used as the reference area in both tables
// below.
constexpr ScreenRect Laptop{0, 0, 1366, 768};

TEST(PlaceWindow, KeepsThePositionWhereTheWindowFitsAndMovesItJustEnoughWhereNot) {
    struct Case {
        const char* what;
        ScreenRect window;
        ScreenRect available;
        ScreenPoint place;
    };
    // Each expected place is traced from the window's size. For example, on Laptop the window's
    // bottom would reach 200 + 720 = 920 > 768, so y becomes 768 - 720 = 48 while x stays at 200.
    // Where the window is larger than the area, as in 600 < 720, it goes to the area's top or left
    // edge.
    const Case cases[] = {
        {"fits a desktop screen", {200, 200, 995, 720}, {0, 0, 1920, 1080}, {200, 200}},
        {"too low for a laptop screen", {200, 200, 995, 720}, Laptop, {200, 48}},
        {"above a bottom panel", {200, 200, 995, 720}, {0, 0, 1366, 728}, {200, 8}},
        {"below a top panel", {200, 200, 995, 720}, {0, 32, 1366, 736}, {200, 48}},
        {"too far right and too tall", {200, 200, 995, 720}, {0, 0, 1024, 600}, {29, 0}},
        {"wider and taller than the area", {200, 200, 995, 720}, {0, 0, 800, 600}, {0, 0}},
        {"exactly the area", {200, 200, 995, 720}, {0, 0, 995, 720}, {0, 0}},
        {"an area left of and above the origin", {-100, 900, 995, 720}, {-1280, 0, 1280, 1024}, {-995, 304}},
        {"left of a screen to the right", {200, 200, 995, 720}, {1920, 0, 1280, 1024}, {1920, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the window's size and the area decide the result, together with the window's
        // position where it already fits.
        const ScreenPoint place = PlaceWindow(c.window, c.available);
        EXPECT_EQ(place.x, c.place.x);
        EXPECT_EQ(place.y, c.place.y);
    }
}

TEST(PullIntoReach, BringsTheTopBannerBackWhenNeitherBannerCanBeGrabbed) {
    // Both banners are in window coordinates; the bottom banner spans window rows 670 to 720.
    constexpr ScreenRect TopBanner{0, 0, 995, 210};
    constexpr ScreenRect BottomBanner{0, 670, 995, 50};
    struct Case {
        const char* what;
        ScreenPoint at;
        bool topInReach;
        bool bottomInReach;
        ScreenPoint pulled;         // where PullIntoReach puts the window by its top banner
        ScreenPoint pulledByBottom; // and by its bottom banner, 670 pixels down the window
    };
    // The expected places leave 40 pixels of the banner on the screen. For example, a top banner
    // at -170 ends at -170 + 210 = 40, a strip at the bottom starts at 768 - 40 = 728, and a
    // window at x = -955 ends at -955 + 995 = 40. Cases with less showing, such as 26 pixels at
    // the right or 28 at the bottom, are out of reach.
    const Case cases[] = {
        {"on the screen", {200, 48}, true, true, {200, 48}, {200, 48}},
        {"top banner above the screen, bottom banner below its top edge",
         {200, -300},
         false,
         true,
         {200, -170},
         {200, -300}},
        {"both banners above the screen", {200, -700}, false, false, {200, -170}, {200, -680}},
        {"a strip of the top banner at the bottom", {200, 740}, false, false, {200, 728}, {200, 58}},
        {"a strip of both at the right", {1340, 48}, false, false, {1326, 48}, {1326, 48}},
        {"just in reach at the right", {1326, 48}, true, true, {1326, 48}, {1326, 48}},
        {"far off to the left", {-2000, -2000}, false, false, {-955, -170}, {-955, -680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect window{c.at.x, c.at.y, 995, 720};
        EXPECT_EQ(HandleInReach(window, TopBanner, Laptop), c.topInReach);
        EXPECT_EQ(HandleInReach(window, BottomBanner, Laptop), c.bottomInReach);
        const ScreenPoint pulled = PullIntoReach(window, TopBanner, Laptop);
        EXPECT_EQ(pulled.x, c.pulled.x);
        EXPECT_EQ(pulled.y, c.pulled.y);
        // Whatever PullIntoReach returns must itself count as in reach, so one pull is enough.
        EXPECT_TRUE(HandleInReach({pulled.x, pulled.y, 995, 720}, TopBanner, Laptop));
        const ScreenPoint byBottom = PullIntoReach(window, BottomBanner, Laptop);
        EXPECT_EQ(byBottom.x, c.pulledByBottom.x);
        EXPECT_EQ(byBottom.y, c.pulledByBottom.y);
        EXPECT_TRUE(HandleInReach({byBottom.x, byBottom.y, 995, 720}, BottomBanner, Laptop));
    }
}

class SmallScreenTest : public ::testing::Test {
protected:
    servo::testing::AppRig rig;
    // Declared after rig, so it binds to a form that already exists.
    TForm1& form = rig.form;
};

// Checks the screen that main sets up; 200, 48 is the "too low for a laptop screen" place.
TEST_F(SmallScreenTest, TheWindowStartsWhollyOnTheScreen) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
    EXPECT_EQ(form.pos(), QPoint(200, 48));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(form.frameGeometry()));
    EXPECT_TRUE(QRect(0, 0, 1366, 768)
                    .contains(QRect(form.cxtbsht1->cxgrpbx2->mapToGlobal(QPoint(0, 0)),
                                    form.cxtbsht1->cxgrpbx2->size())))
        << "the identity box is on the screen";
}

TEST_F(SmallScreenTest, AWindowMovedOutOfReachComesBackOnceItStops) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The bottom banner sits at -300 + 670 = 370, so the window is left where it is.
    form.move(300, -300); // the bottom banner can still be grabbed
    QTest::qWait(700);
    EXPECT_EQ(form.pos(), QPoint(300, -300));

    form.move(300, -700); // neither banner can
    // The bottom banner would sit at -700 + 670 = -30 and show only 20 pixels. The window comes
    // back by its top banner, keeping x, as in the PullIntoReach table.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.pos() == QPoint(300, -170); }, 3000))
        << form.pos().x() << ", " << form.pos().y();
}

} // namespace
} // namespace servo::app

int main(int argc, char** argv) {
    // The screen is set up before the application object is built, so the application starts on
    // it.
    servo::testing::OffscreenScreen screen(1366, 768, true);
    ::testing::InitGoogleTest(&argc, argv);
    servo::app::SafeApplication app(argc, argv);
    // Applied before any test builds a window.
    servo::app::SetUpApplication(app);
    return RUN_ALL_TESTS();
}
