#include <gtest/gtest.h>

#include "platform/Letterbox.h"

using engine::LetterboxRect;
using engine::RectI;
using engine::Vec2;
using engine::WindowToImage;

TEST(Letterbox, KeepsThePortraitAspectInAnyWindow) {
    struct Case {
        int windowWidth, windowHeight;
        RectI expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact fit
        {1080, 960, {270, 0, 540, 960}},   // wide window: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // tall window: bars above and below
        {1081, 1921, {0, 0, 1081, 1921}},  // a pixel off the aspect: no bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        EXPECT_EQ(LetterboxRect(c.windowWidth, c.windowHeight, 540, 960), c.expected);
    }
    EXPECT_TRUE(LetterboxRect(0, 960, 540, 960).Empty());
}

TEST(Letterbox, WindowPixelsMapIntoTheImageWithYUp) {
    RectI view{270, 0, 540, 960};  // a 1080 x 960 window showing a 540 x 960 picture
    EXPECT_EQ(WindowToImage({270, 0}, view, 540, 960), Vec2(0, 960));
    EXPECT_EQ(WindowToImage({810, 960}, view, 540, 960), Vec2(540, 0));
    // A picture rendered at twice the size shown: pixels scale with it.
    EXPECT_EQ(WindowToImage({540, 480}, view, 1080, 1920), Vec2(540, 960));
    // The bars lie outside the picture.
    EXPECT_LT(WindowToImage({100, 10}, view, 540, 960).x, 0);
}
