/*
 * Builds a set of named sprites over one shared texture from a JSON table. Load reads the table
 * file, finds the texture it names and passes the same text on to FromTable, which parses the
 * sprite entries and adds them one by one. The helpers report bad values by throwing, and
 * FromTable turns that into a log line and nullptr, so callers get either a full atlas or none.
 */
#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/Log.h"

namespace engine {

namespace {

// A whole number of pixels. JSON also allows fractions and numbers far beyond an int, which would not
// convert.
int Pixels(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Read as 64 bits so that the range can be tested before narrowing: 3000000000 is refused
        // instead of wrapping. A value written as 12.0 is refused too, since the parser stores it
        // as a float.
        const int64_t pixels = value.get<int64_t>();
        if (pixels >= std::numeric_limits<int>::min() && pixels <= std::numeric_limits<int>::max())
            return static_cast<int>(pixels);
    }
    throw std::invalid_argument("rect values must be whole numbers of pixels, not " + value.dump());
}

std::shared_ptr<Sprite> ParseSprite(const nlohmann::json& entry, const std::shared_ptr<Texture>& texture,
                                    float pixelsPerUnit) {
    // "rect" and "name" are required: at() throws when a key or an element is absent, and
    // FromTable catches it.
    const auto& rect = entry.at("rect");
    RectI area{Pixels(rect.at(0)), Pixels(rect.at(1)), Pixels(rect.at(2)), Pixels(rect.at(3))};
    Vec2 pivot{0.5f, 0.5f};
    // Checked first because operator[] on a const JSON object must not be given an absent key.
    // Without a pivot the sprite's centre is used.
    if (entry.contains("pivot"))
        pivot = {entry["pivot"].at(0).get<float>(), entry["pivot"].at(1).get<float>()};
    SpriteBorder border;
    if (entry.contains("border")) {
        const auto& b = entry["border"];
        // The table lists the widths in the field order of SpriteBorder: left, bottom, right, top.
        border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
    }
    return std::make_shared<Sprite>(entry.at("name").get<std::string>(), texture, area, pivot, border,
                                    pixelsPerUnit);
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& tablePath) {
    std::ifstream file(tablePath);
    if (!file) {
        Log::Error("SpriteAtlas: cannot open " + tablePath);
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The false turns off parse exceptions; bad JSON gives a discarded value, tested next.
    nlohmann::json table = nlohmann::json::parse(text.str(), nullptr, false);
    if (table.is_discarded() || !table.contains("texture") || !table["texture"].is_string()) {
        Log::Error("SpriteAtlas: malformed table " + tablePath);
        return nullptr;
    }
    // The texture path is taken relative to the table's folder, not the working directory.
    std::filesystem::path folder = std::filesystem::path(tablePath).parent_path();
    auto texture = Texture::LoadPng((folder / table["texture"].get<std::string>()).string());
    if (!texture) return nullptr;
    // The atlas is named after the file without its extension: "ui/icons.json" gives "icons".
    return FromTable(std::filesystem::path(tablePath).stem().string(), std::move(texture), text.str());
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromTable(std::string name, std::shared_ptr<Texture> texture,
                                                    std::string_view tableJson) {
    nlohmann::json table = nlohmann::json::parse(tableJson, nullptr, false);
    if (table.is_discarded() || !table.contains("sprites")) {
        Log::Error("SpriteAtlas: malformed table of " + name);
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>(std::move(name), std::move(texture));
    try {
        // Inside the try because value() throws when the key exists with a type that is not a
        // number; the default serves only when it is absent.
        const float pixelsPerUnit = table.value("pixelsPerUnit", 100.0f);
        for (const auto& entry : table["sprites"])
            atlas->Add(ParseSprite(entry, atlas->texture_, pixelsPerUnit));
    } catch (const std::exception& e) {
        // One bad entry drops the whole atlas, including sprites already added. The name is read
        // from the atlas because the parameter was moved from above.
        Log::Error("SpriteAtlas: bad sprite entry in " + atlas->name_ + ": " + e.what());
        return nullptr;
    }
    return atlas;
}

// An unknown name gives nullptr without logging.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    return names;
}

// A later sprite with the same name replaces the earlier one. The name is read for the key before
// the assignment moves the pointer away.
void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    sprites_[sprite->Name()] = std::move(sprite);
}

}  // namespace engine
