// Sprite tables: any input gives an atlas or nullptr (logged), never a fault or an exception, and
// every sprite of an atlas can be looked up by its name.
#include "FuzzSupport.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<engine::Texture> texture = std::make_shared<engine::Texture>(64, 32);
    std::shared_ptr<engine::SpriteAtlas> atlas =
        engine::SpriteAtlas::FromTable("fuzz", texture, fuzz::AsText(data, size));
    if (!atlas) return 0;
    for (const std::string& name : atlas->SpriteNames()) {
        fuzz::Check(atlas->GetSprite(name) != nullptr, "every listed sprite can be found");
    }
    return 0;
}
