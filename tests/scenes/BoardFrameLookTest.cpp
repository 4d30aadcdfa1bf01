// The frame around the board as the player sees it: the board surface in the margin next to the
// tiles, the plain backdrop everywhere else, and no band where one side of the frame runs on past the
// board's corners across the other sides.
#include <cstdlib>
#include <string>

#include "PlayScreenFixture.h"
#include "engine/render/Image.h"
#include "engine/world/Camera.h"

namespace {

// The pixel drawn at a point of the board's plane, in cells from the board's centre (x along the
// columns, z along the rows).
engine::Pixel At(const engine::Image& frame, const GameCore& core, float x, float z) {
    const engine::Vec3 world = core.LevelInfo->transform().TransformPoint({x, 0, z});
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return frame.At(static_cast<int>(screen.x), frame.Height() - 1 - static_cast<int>(screen.y));
}

bool Near(engine::Pixel a, engine::Pixel b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(engine::Pixel p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

TEST_F(PlayScreenTest, TheBoardSitsInASoftFrameWithoutBands) {
    StartAtLevel(7);  // a 5 x 5 board with walls, no finger over it
    const engine::Image& frame = Render();
    const GameCore& core = *game->mGameCore;
    const float halfRows = core.Line * 0.5f, halfColumns = core.Column * 0.5f;
    const engine::Pixel surface = engine::ToPixel(engine::Camera::main()->backgroundColor);
    const engine::Pixel backdrop = At(frame, core, halfColumns + 2, 0);  // well beside the board
    ASSERT_FALSE(Near(backdrop, surface, 30)) << "the frame stands out from the board surface";

    struct Side {
        const char* name;
        float x, z;            // the middle of the side's edge, one tenth of a cell outside the board
        float alongX, alongZ;  // along that edge, out to past the board's corner
    };
    const Side sides[] = {{"top", 0, halfRows + 0.1f, halfColumns + 1.5f, 0},
                          {"bottom", 0, -halfRows - 0.1f, -halfColumns - 1.5f, 0},
                          {"right", halfColumns + 0.1f, 0, 0, halfRows + 1.5f},
                          {"left", -halfColumns - 0.1f, 0, 0, -halfRows - 1.5f}};
    for (const Side& side : sides) {
        const engine::Pixel margin = At(frame, core, side.x, side.z);
        EXPECT_TRUE(Near(margin, surface, 6)) << side.name << " margin " << Describe(margin);
        const engine::Pixel runOn = At(frame, core, side.x + side.alongX, side.z + side.alongZ);
        EXPECT_TRUE(Near(runOn, backdrop, 2)) << side.name << " edge past the corner " << Describe(runOn);
        const engine::Pixel away = At(frame, core, side.x * 1.8f + side.alongX, side.z * 1.8f + side.alongZ);
        EXPECT_TRUE(Near(away, backdrop, 2)) << side.name << " away from the board " << Describe(away);
    }
}

}  // namespace
