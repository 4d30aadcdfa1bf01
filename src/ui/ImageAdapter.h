#pragma once
// Swaps a UI image's sprite for its Chinese variant before the first frame, under Chinese.
#include <string>

#include "engine/Component.h"

class ImageAdapter : public engine::Cloneable<ImageAdapter> {
  public:
    std::string atlasCnPath;  // resource path of the atlas with the Chinese sprite
    std::string spriteCnName;

    void Start() override { Reset(); }
    void Reset();
};
