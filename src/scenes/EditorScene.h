#pragma once
// The scene "LevelEditor": the camera over the board, the board display "LevelInfo", the editor's
// controls under "UIRoot" (level fields, palette, test, back, save and new-level buttons, a message
// line) laid out for a portrait screen, and the editor itself.
namespace engine {
class Scene;
}

inline constexpr const char* kEditorScene = "LevelEditor";

// Registers the scene's builder by name (again after a new engine starts).
void RegisterEditorScene();
void BuildEditorScene(engine::Scene& scene);
