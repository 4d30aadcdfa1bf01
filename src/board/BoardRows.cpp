/*
 * Copies the board's live pieces into level data, builds a slide model from it and draws the
 * model's starting state; the board itself is only read.
 */
#include "board/BoardRows.h"

#include "board/GameCore.h"
#include "board/level/LevelSketch.h"
#include "board/level/SlideModel.h"

std::vector<std::string> DrawBoardRows(const GameCore& core) {
    LevelData level{core.Line, core.Column, std::nullopt, {}};
    for (const auto& item : core.mAllItems)
        if (item) level.Pieces.push_back({item->Type, item->IndexX, item->IndexY, item->Tag});
    const std::optional<SlideModel> model = SlideModel::FromLevel(level);
    return model ? DrawBoard(*model, model->InitialState()) : std::vector<std::string>{};
}
