/*
 * Feeds parsed level data into the game. ApplyLevelText lets the reader call a visitor that
 * changes the board at once, element by element, while ApplyLevelConfig stores a level range after
 * the whole text has been read.
 */
#include "board/BoardLevelFiles.h"

#include "board/GameCore.h"
#include "board/level/LevelConfig.h"
#include "bundles/AssetsBundleManager.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"

namespace {

class BoardLevelApplier : public LevelFileVisitor {
  public:
    explicit BoardLevelApplier(GameCore& core) : core_(core) {}

    void OnSize(int line, int column) override {
        // Both sizes must be set first, because the three calls below read them. InitStaticCore
        // also gives the board the bounds that CreateItem checks, so items need to follow a size.
        core_.Line = line;
        core_.Column = column;
        core_.InitBg();
        core_.ResetSize();
        core_.InitStaticCore();
    }
    void OnNotice(std::vector<int> order) override { core_.CurrentTipsOrder = std::move(order); }
    void OnItem(const LevelPiece& piece) override {
        core_.CreateItem(piece.Type, piece.IndexX, piece.IndexY, piece.Tag);
    }

  private:
    GameCore& core_;
};

}  // namespace

std::optional<LevelFileError> ApplyLevelText(GameCore& core, std::string_view text) {
    BoardLevelApplier applier(core);
    return ReadLevelText(text, applier);
}

bool ApplyLevelConfig(std::string_view text) {
    const LevelConfigReadResult result = ReadLevelConfig(text);
    for (int entry = 0; entry < result.EntriesRead; ++entry) engine::Log::Info("LevelInfo");
    // A text that fails after at least one good entry still sets the range; with no entry the old
    // values stay.
    if (result.EntriesRead > 0) {
        GameCore::MaxLevel = result.Range.MaxLevel;
        GameCore::StartLevel = result.Range.StartLevel;
    }
    if (result.Error) engine::Log::Error("LevelInfo: " + result.Error->Describe());
    return !result.Error;
}

bool LoadLevelConfig() {
    const std::shared_ptr<engine::TextAsset> text = AssetsBundleManager::LoadText("ConfigData", "LevelInfo");
    if (!text) {
        engine::Log::Error("LevelInfo: no level configuration in ConfigData");
        return false;
    }
    return ApplyLevelConfig(text->text());
}
