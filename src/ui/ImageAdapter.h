#pragma once
// Swaps a UI image's sprite for its Chinese variant before the first frame, under Chinese.
#include <string>

#include "engine/Component.h"

class ImageAdapter : public engine::Cloneable<ImageAdapter> {
  public:
    std::string atlasCnPath;  // resource path of the atlas with the Chinese sprite
    std::string spriteCnName;

    // The Chinese drawing of a picture is named after the English one with this suffix.
    static constexpr const char* kChineseSuffix = "cn";

    void Start() override { Reset(); }
    void Reset();
    // After the image was given the picture `englishName`: swaps in its Chinese drawing under Chinese.
    void Follow(const std::string& englishName);
};
