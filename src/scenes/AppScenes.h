#pragma once
// The application's own scenes: the first scene, with the application root and the title screen.
#include <memory>
#include <string>

namespace engine {
class SceneObject;
class Sprite;
class UiRect;
}  // namespace engine

// The scene the program opens first.
inline constexpr const char* kFirstSceneName = "Title";

// Registers the first scene and the loading scenes with the living engine.
void RegisterAppScenes();

// Small UI builders shared by the application's scenes.
namespace appui {
// A canvas over the whole screen (720 x 1280 reference) as a new root object.
engine::SceneObject* CreateCanvas(const std::string& name, int sortOrder = 0);
// A child rectangle of the given size, placed from the parent's centre in UI units.
engine::UiRect* AddRect(engine::SceneObject& parent, const std::string& name, float width, float height,
                        float x = 0, float y = 0);
// Stretches a rectangle over its whole parent.
void Stretch(engine::UiRect& rect);
// A sprite of the game's UI atlas, or none (logged) when the art is missing.
std::shared_ptr<engine::Sprite> GameSprite(const std::string& name);
}  // namespace appui
