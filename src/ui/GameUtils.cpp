// Lookups, image and document files of GameUtils.
#include "ui/GameUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/data/Paths.h"
#include "engine/render/Png.h"
#include "engine/world/StateAnimator.h"

using engine::SceneObject;

// A null object and one without a parent both skip the loop and give null.
SceneObject* GameUtils::FindParentGameObject(const SceneObject* obj, std::string_view name) {
    for (engine::Transform* t = obj != nullptr ? obj->transform().parent() : nullptr; t != nullptr;
         t = t->parent()) {
        if (t->sceneObject().name() == name) return &t->sceneObject();
    }
    return nullptr;
}

void GameUtils::DestroyChildObj(SceneObject* obj) {
    engine::Transform& t = obj->transform();
    // Counting upwards works because destruction waits for the end of the frame: the child count
    // and indices stay the same during the loop.
    for (int i = 0; i < t.childCount(); ++i) engine::Object::Destroy(&t.GetChild(i)->sceneObject());
}

bool GameUtils::IsPlaying(const engine::StateAnimator* animator, std::string_view name, int layerIndex) {
    if (animator == nullptr) return false;
    // During a fade the current state is the one being left and the next state the one being
    // entered. Fading from Idle to Run, both names give true.
    if (animator->GetCurrentAnimatorStateInfo(layerIndex).IsName(name)) return true;
    return animator->IsInTransition(layerIndex) &&
           animator->GetNextAnimatorStateInfo(layerIndex).IsName(name);
}

// The extension is appended, not substituted, so a name with a dot stays whole: "level.1" with
// ".xml" becomes "level.1.xml".
std::string GameUtils::PersistentFile(std::string_view name, std::string_view extension) {
    return (engine::Paths::PersistentDataPath() / (std::string(name) + std::string(extension))).string();
}

void GameUtils::WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check flushes the buffer, so a write that fails only at that point still
    // throws. A file that could not be opened fails the same check.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::optional<std::string> GameUtils::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail flag on text, but str() still returns an empty string, so the
    // caller can tell empty from missing.
    text << in.rdbuf();
    return text.str();
}

bool GameUtils::SaveTexture(const engine::Texture* texture, const std::string& toFileNameFullPath) {
    if (texture == nullptr) return false;
    return engine::SavePng(toFileNameFullPath, texture->Pixels());
}

std::shared_ptr<engine::Texture> GameUtils::GetTexture(const std::string& toFileNameFullPath) {
    if (!std::filesystem::exists(toFileNameFullPath)) return nullptr;
    return engine::Texture::LoadPng(toFileNameFullPath);
}

// Gives false when there was no such file; other file system errors throw.
bool GameUtils::RemoveTexture(const std::string& toFileNameFullPath) {
    return std::filesystem::remove(toFileNameFullPath);
}

std::shared_ptr<engine::Texture> GameUtils::GetTextureFrom(std::string_view name) {
    return GetTexture(PersistentFile(name, ".png"));
}

bool GameUtils::SaveTextureToPersistent(const engine::Texture* texture, std::string_view name) {
    // A null texture creates no folder; SaveTexture then returns false for it.
    if (texture != nullptr) std::filesystem::create_directories(engine::Paths::PersistentDataPath());
    return SaveTexture(texture, PersistentFile(name, ".png"));
}

bool GameUtils::RemoveTextureToPersistent(std::string_view name) {
    return RemoveTexture(PersistentFile(name, ".png"));
}

// Gives null when the image file is missing; otherwise the sprite takes over the texture reference
// and carries the same name.
std::shared_ptr<engine::Sprite> GameUtils::GetSprite(std::string_view name) {
    std::shared_ptr<engine::Texture> texture = GetTextureFrom(name);
    return texture ? engine::Sprite::FromTexture(std::move(texture), std::string(name)) : nullptr;
}
