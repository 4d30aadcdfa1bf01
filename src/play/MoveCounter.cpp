/*
 * Keeps an on-screen label showing the moves made and the level's best count, rewriting it at the
 * start and whenever the move history reports a change.
 */
#include "play/MoveCounter.h"

#include "engine/SceneObject.h"
#include "engine/ui/UiLabel.h"
#include "play/MoveHistory.h"
#include "services/LevelRecords.h"
#include "ui/GameUtils.h"
#include "ui/StringsTemplate.h"

namespace {

std::string Localised(const char* key) {
    const StringsTemplate* row = StringsTemplate::Tem(key);
    // A missing text row shows the key itself.
    return row ? row->text : key;
}

}  // namespace

void MoveCounter::Start() {
    history_ = sceneObject()->GetComponent<MoveHistory>();
    if (engine::SceneObject* ui = engine::SceneObject::Find("UIRoot"))
        label_ = GameUtils::FindComponentInChildren<engine::UiLabel>(ui, "MoveCounter");
    if (history_) history_->OnChanged += MakeHandler(this, &MoveCounter::Refresh);
    Refresh();
}

void MoveCounter::OnDestroy() {
    // Undoes the subscription from Start, so the history does not call a destroyed counter.
    if (history_) history_->OnChanged -= MakeHandler(this, &MoveCounter::Refresh);
}

std::string MoveCounter::Text(int moves, int best) {
    std::string text = Localised("MoveCounterMoves") + " " + std::to_string(moves);
    // A best of 0 leaves this part out.
    if (best > 0) text += " · " + Localised("MoveCounterBest") + " " + std::to_string(best);
    return text;
}

void MoveCounter::Refresh() {
    if (!label_ || !history_) return;
    label_->text = Text(history_->Moves(), LevelRecords::BestMoves(history_->Level()));
}
