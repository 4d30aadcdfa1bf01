// zorbly-artgen OUTPUT_DIR ICON_DIR FONT...: draws the game's art and writes it as resources (PNG textures,
// the "Game" atlas with its sprite table), copies the fonts the game renders text with (DejaVuSans-Bold.ttf
// and wqy-microhei.ttc among them draw the captions), and draws the application icon as a freedesktop icon
// theme tree (ICON_DIR/hicolor/NxN/apps/zorbly.png).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Art.h"
#include "engine/render/Png.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 2;

// Shelf packing, tallest first; returns the atlas height.
int Pack(std::vector<artgen::Picture>& pictures, std::vector<engine::RectI>& rects) {
    std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
        return a.image.Height() != b.image.Height() ? a.image.Height() > b.image.Height() : a.name < b.name;
    });
    int x = kPadding, y = kPadding, shelf = 0;
    for (const auto& picture : pictures) {
        // Two 512-wide pictures show the wrap: the first sits at x = 2 and moves x to 516, then
        // 516 + 512 + 2 = 1030 exceeds 1024, so the second opens a new shelf at x = 2.
        if (x + picture.image.Width() + kPadding > kAtlasWidth)
            x = kPadding, y += shelf + kPadding, shelf = 0;
        rects.push_back({x, y, picture.image.Width(), picture.image.Height()});
        x += picture.image.Width() + kPadding;
        shelf = std::max(shelf, picture.image.Height());
    }
    // The last shelf is still open here, so its height is added now; an empty list gives 2 + 0 + 2
    // = 4.
    return y + shelf + kPadding;
}

bool WriteAtlas(const fs::path& folder, const std::string& name, std::vector<artgen::Picture> pictures) {
    std::vector<engine::RectI> rects;
    // `Pack` must run before the sprite loop: it supplies the sheet's height, reorders `pictures`
    // and fills `rects`, which the loop reads by the same index.
    engine::Image sheet(kAtlasWidth, Pack(pictures, rects));
    nlohmann::json table{
        {"texture", name + ".png"}, {"pixelsPerUnit", 100}, {"sprites", nlohmann::json::array()}};
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        sheet.CopyFrom(p.image, 0, 0, p.image.Width(), p.image.Height(), rects[i].x, rects[i].y);
        nlohmann::json entry{{"name", p.name}, {"rect", {rects[i].x, rects[i].y, rects[i].w, rects[i].h}}};
        // The border is written as left, bottom, right, top, and the key is left out when no side
        // has one.
        if (p.border.Any()) entry["border"] = {p.border.left, p.border.bottom, p.border.right, p.border.top};
        table["sprites"].push_back(entry);
    }
    fs::create_directories(folder);
    std::ofstream(folder / (name + ".atlas")) << table.dump(1) << '\n';
    return engine::SavePng((folder / (name + ".png")).string(), sheet);
}

bool CopyFonts(const fs::path& folder, const std::vector<fs::path>& fonts) {
    fs::create_directories(folder);
    for (const fs::path& font : fonts) {
        std::error_code error;
        // Overwriting lets the tool run again over an earlier output, and the `error` overload
        // reports a failed copy here instead of throwing.
        fs::copy_file(font, folder / font.filename(), fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "zorbly-artgen: cannot copy %s: %s\n", font.c_str(),
                         error.message().c_str());
            return false;
        }
    }
    return true;
}

bool WriteIcons(const fs::path& folder) {
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = folder / "hicolor" / square / "apps" / "zorbly.png";
        fs::create_directories(file.parent_path());
        // `SavePng` stands before `&& ok` so that one failed size does not short-circuit the
        // remaining ones.
        ok = engine::SavePng(file.string(), artgen::AppIcon(size)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zorbly-artgen OUTPUT_DIR ICON_DIR FONT...\n");
        return 2;
    }
    if (!WriteIcons(argv[2])) return 1;
    fs::path root = argv[1];
    // The fonts are copied first because the captions' fonts are loaded from this output folder,
    // under the file names they had on the command line.
    if (!CopyFonts(root / "Fonts", std::vector<fs::path>(argv + 3, argv + argc))) return 1;
    auto bold = engine::Font::Load((root / "Fonts" / "DejaVuSans-Bold.ttf").string());
    if (!bold) return 1;
    bold->SetFallback(engine::Font::Load((root / "Fonts" / "wqy-microhei.ttc").string()));

    std::vector<artgen::Picture> game = artgen::GameAtlasSprites(*bold);
    std::vector<artgen::Picture> world = artgen::WorldTextures();
    // The cover is made from both lists, so this has to come before `game` is moved into
    // `WriteAtlas`.
    artgen::LoadingCover cover = artgen::MakeLoadingCover(game, world);
    bool ok = WriteAtlas(root / "UI" / "UIAtlas", "Game", std::move(game));
    ok = WriteAtlas(root / "UI" / "Loading", "Loading", std::move(cover.sprites)) && ok;
    std::ofstream(root / "UI" / "Loading" / "LoadingAnimation.skel") << cover.skeletonJson << '\n';
    for (const auto& texture : world) {
        // Texture names hold slashes: "Textures/Particles/Heart" becomes Heart.png in
        // Textures/Particles under the root, hence the folder creation for each file.
        fs::path file = root / (texture.name + ".png");
        fs::create_directories(file.parent_path());
        ok = engine::SavePng(file.string(), texture.image) && ok;
    }
    if (!ok) return 1;
    std::printf("zorbly-artgen: art written to %s\n", root.string().c_str());
    return 0;
}
