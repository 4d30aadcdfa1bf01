#pragma once
// The game's pictures, drawn from shapes: the sprites of the "Game" atlas and the world textures.
#include <string>
#include <vector>

#include "Paint.h"
#include "engine/render/Sprite.h"

namespace artgen {

struct Picture {
    std::string name;
    engine::Image image;
    engine::SpriteBorder border{};
};

// Sprites of the UI atlas, laid out for a 720 x 1280 reference screen.
std::vector<Picture> GameAtlasSprites(const engine::Font& bold);
// Textures of the board, the pieces and the effects; names are resource paths without extension.
std::vector<Picture> WorldTextures();

// The application icon, `size` pixels square.
engine::Image AppIcon(int size);

// The covered scene change's animated cover: its atlas sprites and its skeleton (with the animations
// "aniIn", "aniIdle" and "aniOut"), made from the game's own pictures.
struct LoadingCover {
    std::vector<Picture> sprites;
    std::string skeletonJson;
};
LoadingCover MakeLoadingCover(const std::vector<Picture>& gameSprites,
                              const std::vector<Picture>& worldTextures);

}  // namespace artgen
