#pragma once
// The board's scene content as object templates: the "LevelInfo" display with its roots and borders,
// the pieces, the floor tile and the balls' trail particles. Structure and names are what the board
// relies on; the look comes from the generated textures under the resources root.
namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

// Registers the templates with the living engine's resources (again after a new engine starts).
void RegisterBoardPrefabs();

// A new board display named "LevelInfo" below `parent` (a scene root when none), registering the
// templates first when needed.
engine::SceneObject* CreateLevelInfo(engine::Transform* parent = nullptr);
