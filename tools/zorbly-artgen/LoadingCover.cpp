// The loading cover: a backdrop that drops over the screen, the logo popping up, and the two balls
// bouncing side by side while the next scene loads.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Art.h"
#include "engine/render/Draw2D.h"

namespace artgen {

namespace {

// Takes the first exact name match and returns a reference into the caller's vector, so use it
// before that vector changes or dies. A missing name throws, since there is no picture to stand in
// for it.
const Picture& Find(const std::vector<Picture>& pictures, const std::string& name) {
    for (const Picture& p : pictures)
        if (p.name == name) return p;
    throw std::runtime_error("zorbly-artgen: no picture " + name);
}

// Stretches the whole source onto a size by size square, so only square pictures keep their
// proportions. The 256-pixel balls go through at 128, half scale.
Picture Shrunk(const Picture& picture, std::string name, int size) {
    engine::Texture source(picture.image);
    engine::Image out(size, size);
    engine::Draw2D draw(out);
    draw.DrawImage(source, {0, 0, source.Width(), source.Height()},
                   engine::RectF{0, 0, static_cast<float>(size), static_cast<float>(size)});
    return {std::move(name), std::move(out)};
}

}  // namespace

// Copies the images it needs and leaves both input lists intact for their own output. The sprite
// names pushed here must equal the slots' attachment names in the skeleton.
LoadingCover MakeLoadingCover(const std::vector<Picture>& gameSprites,
                              const std::vector<Picture>& worldTextures) {
    LoadingCover cover;
    // At 72 x 160 the bone scale gives 756 x 1344, which spares 18 pixels at each side and 32 at
    // top and bottom. When aniIn overshoots to y -30, the top edge is at 642, still above the
    // screen's 640.
    cover.sprites.push_back({"cover", Find(gameSprites, "bg").image});
    cover.sprites.push_back({"logo", Find(gameSprites, "logo").image});
    // In aniIdle the balls move in opposite phase: red is at 60 when blue is at 0. First and last
    // keys match, so the loop repeats without a jump.
    cover.sprites.push_back(Shrunk(Find(worldTextures, "Textures/Ball_Red"), "ball_red", 128));
    cover.sprites.push_back(Shrunk(Find(worldTextures, "Textures/Ball_Blue"), "ball_blue", 128));

    // Pixels of a 720 x 1280 screen, y up, origin at the centre; the backdrop (72 x 160) is scaled to fill
    // it.
    nlohmann::json skeleton{
        {"atlas", "Loading.atlas"},
        {"bones",
         {{{"name", "root"}},
          {{"name", "cover"}, {"parent", "root"}, {"scaleX", 10.5}, {"scaleY", 8.4}},
          {{"name", "logo"}, {"parent", "root"}, {"y", 160}},
          {{"name", "red"}, {"parent", "root"}, {"x", -80}, {"y", -160}},
          {{"name", "blue"}, {"parent", "root"}, {"x", 80}, {"y", -160}}}},
        {"slots",
         {{{"name", "cover"}, {"bone", "cover"}, {"attachment", "cover"}},
          {{"name", "logo"}, {"bone", "logo"}, {"attachment", "logo"}},
          {{"name", "red"}, {"bone", "red"}, {"attachment", "ball_red"}},
          {{"name", "blue"}, {"bone", "blue"}, {"attachment", "ball_blue"}}}},
        {"animations",
         {{"aniIn",
           {{"bones",
             {{"root", {{"translate", nlohmann::json::array({{0, 0, 1400}, {0.45, 0, -30}, {0.6, 0, 0}})}}},
              {"logo",
               {{"scale",
                 nlohmann::json::array({{0, 0, 0}, {0.45, 0, 0}, {0.6, 1.15, 1.15}, {0.7, 1, 1}})}}}}}}},
          {"aniIdle",
           {{"bones",
             {{"red",
               {{"translate", nlohmann::json::array({{0, 0, 0}, {0.3, 0, 60}, {0.6, 0, 0}})},
                {"scale",
                 nlohmann::json::array({{0, 1.1, 0.9}, {0.1, 1, 1}, {0.5, 1, 1}, {0.6, 1.1, 0.9}})}}},
              {"blue",
               {{"translate", nlohmann::json::array({{0, 0, 60}, {0.3, 0, 0}, {0.6, 0, 60}})},
                {"scale", nlohmann::json::array({{0, 1, 1}, {0.25, 1, 1}, {0.3, 1.1, 0.9}, {0.4, 1, 1}})}}},
              {"logo", {{"rotate", nlohmann::json::array({{0, -3}, {0.3, 3}, {0.6, -3}})}}}}}}},
          {"aniOut",
           {{"bones",
             {{"root",
               {{"translate", nlohmann::json::array({{0, 0, 0}, {0.15, 0, 40}, {0.5, 0, -1400}})}}}}}}}}}};
    // The skeleton names Loading.atlas, so main must write these sprites under the name Loading,
    // in the same folder.
    cover.skeletonJson = skeleton.dump(1);
    return cover;
}

}  // namespace artgen
