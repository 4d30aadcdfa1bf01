#include "ui/ImageAdapter.h"

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiImage.h"
#include "ui/SettingReader.h"

void ImageAdapter::Reset() {
    auto* image = sceneObject()->GetComponent<engine::UiImage>();
    if (!image || atlasCnPath.empty() || spriteCnName.empty()) return;
    std::shared_ptr<engine::SpriteAtlas> atlas = engine::Resources::Load<engine::SpriteAtlas>(atlasCnPath);
    if (atlas && SettingReader::IsChinese()) image->SetSprite(atlas->GetSprite(spriteCnName));
}

void ImageAdapter::Follow(const std::string& englishName) {
    spriteCnName = englishName + kChineseSuffix;
    Reset();
}
