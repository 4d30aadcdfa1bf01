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

}  // namespace artgen
