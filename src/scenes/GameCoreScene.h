#pragma once
// The scene "GameCore": the camera over the board, the board display "LevelInfo", the play screen's
// controls under "UIRoot" laid out for a portrait screen, and the play screen itself.
namespace engine {
class Scene;
}

inline constexpr const char* kGameCoreScene = "GameCore";

// Registers the scene's builder by name (again after a new engine starts).
void RegisterGameCoreScene();
void BuildGameCoreScene(engine::Scene& scene);
