#pragma once
// PNG files to and from premultiplied images (libpng).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// Any PNG colour type is expanded to RGBA and premultiplied. Failures are logged and give nullopt.
std::optional<Image> LoadPng(const std::string& path);
std::optional<Image> DecodePng(std::span<const uint8_t> bytes);

// Writes straight-alpha RGBA; false (logged) when the file cannot be written.
bool SavePng(const std::string& path, const Image& image);
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace engine
