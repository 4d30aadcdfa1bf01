#pragma once
// The kit's art, generated: the princess character template (skeleton, skin meshes, paintable makeup
// parts, hair anchor, crown and veil attach points, effect anchors), a template or texture for every
// resource the dress-up tables name, change effects, the floor shadow and the brush and canvas
// textures. Register() adds them to the resources once per engine.
class DressupArt {
  public:
    DressupArt() = delete;

    static constexpr const char* kCharacterPath = "Entities/Characters/Prefab/Princess";
    static void Register();
};
