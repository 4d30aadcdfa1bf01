// zorbly-launch-images RESOURCES_DIR OUT_DIR: draws the still launch images of every size the
// static splash can choose (backdrop, logo and the two balls) from the generated art.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/StaticSplash.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;

// The pointers can be null after loading. DrawLaunchImage dereferences them without a test, so
// main checks the whole set first.
struct Art {
    std::shared_ptr<engine::SpriteAtlas> atlas;
    std::shared_ptr<engine::Texture> redBall, blueBall;
};

// Draws `texture` centred on (x, y), `size` pixels wide, keeping its aspect.
void DrawCentred(engine::Draw2D& draw, const engine::Texture& texture, float x, float y, float size) {
    // A texture 200 wide and 100 high drawn at size 50 becomes 25 high.
    float height = size * texture.Height() / texture.Width();
    draw.DrawImage(texture, {0, 0, texture.Width(), texture.Height()},
                   engine::RectF{x - size / 2, y - height / 2, size, height});
}

// Places everything by fractions of the image size, so one layout serves all sizes. The order of
// the calls is the stacking order: the backdrop has to come first or it would cover the logo and
// balls.
engine::Image DrawLaunchImage(const Art& art, int width, int height) {
    engine::Image image(width, height, {255, 255, 255, 255});
    engine::Draw2D draw(image);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    draw.DrawSprite(*art.atlas->GetSprite("bg"), engine::RectF{0, 0, w, h});
    auto logo = art.atlas->GetSprite("logo");
    // The height term limits the logo on wide images: 1000x2000 gives min(700, 1800) = 700, while
    // 2000x1000 gives min(1400, 900) = 900.
    const float logoWidth = std::min(w * 0.7f, h * 0.9f);
    const float logoHeight = logoWidth * logo->Size().y / logo->Size().x;
    draw.DrawSprite(*logo,
                    engine::RectF{(w - logoWidth) / 2, h * 0.36f - logoHeight / 2, logoWidth, logoHeight});
    // The shorter side sets the ball size. With 1000 pixels a ball is 180 wide and the centres sit
    // 108 to either side of the middle, which leaves a gap of 36 between the balls.
    const float ball = std::min(w, h) * 0.18f;
    DrawCentred(draw, *art.redBall, w / 2 - ball * 0.6f, h * 0.62f, ball);
    DrawCentred(draw, *art.blueBall, w / 2 + ball * 0.6f, h * 0.62f, ball);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorbly-launch-images RESOURCES_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path resources = argv[1], out = argv[2];
    Art art{engine::SpriteAtlas::Load((resources / "UI/UIAtlas/Game.atlas").string()),
            engine::Texture::LoadPng((resources / "Textures/Ball_Red.png").string()),
            engine::Texture::LoadPng((resources / "Textures/Ball_Blue.png").string())};
    // The atlas is tested first because the sprite lookups after it need a loaded atlas.
    if (!art.atlas || !art.atlas->GetSprite("bg") || !art.atlas->GetSprite("logo") || !art.redBall ||
        !art.blueBall) {
        std::fprintf(stderr, "zorbly-launch-images: the game's art is missing in %s\n", resources.c_str());
        return 1;
    }
    // Missing parent folders are created too, and a folder that already exists is accepted.
    fs::create_directories(out);
    for (const StaticSplash::LaunchImage& launch : StaticSplash::LaunchImages()) {
        engine::Image image =
            DrawLaunchImage(art, static_cast<int>(launch.Width), static_cast<int>(launch.Height));
        // The first failed write ends the program; images saved before it stay in the folder.
        if (!engine::SavePng((out / (launch.Name + ".png")).string(), image)) {
            std::fprintf(stderr, "zorbly-launch-images: cannot write %s\n", launch.Name.c_str());
            return 1;
        }
    }
    std::printf("zorbly-launch-images: %zu launch images written to %s\n",
                StaticSplash::LaunchImages().size(), out.c_str());
    return 0;
}
