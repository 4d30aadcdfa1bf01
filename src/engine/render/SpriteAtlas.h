#pragma once
// A sprite atlas: one PNG and a sprite table (JSON) naming rectangles of it.
//
// Table: {"texture": "Game.png", "pixelsPerUnit": 100, "sprites": [
//           {"name": "T_6", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t]}, ...]}
// "rect" is in pixels from the top-left corner; "pivot" and "border" may be left out.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
  public:
    SpriteAtlas(std::string name, std::shared_ptr<Texture> texture);

    // Reads the table file and the PNG it names (relative to the table's folder). nullptr when
    // either is missing or malformed (logged).
    static std::shared_ptr<SpriteAtlas> Load(const std::string& tablePath);
    static std::shared_ptr<SpriteAtlas> FromTable(std::string name, std::shared_ptr<Texture> texture,
                                                  std::string_view tableJson);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // nullptr when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    std::vector<std::string> SpriteNames() const;
    size_t SpriteCount() const { return sprites_.size(); }

    void Add(std::shared_ptr<Sprite> sprite);

  private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
