/*
 * Polls the keyboard each frame and passes key presses on to the controls that touch uses, so the
 * rules of those controls hold for keys too. Buttons go through Press, swipes through the
 * detector's SwipeByKey, and Escape goes straight to the current PopupMenu. Nothing is cached: the
 * game and the named buttons are looked up when needed.
 */
#include "play/PlayKeyboard.h"

#include <utility>

#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "play/LevelSelect.h"
#include "play/MiniGame.h"
#include "play/PopupMenu.h"
#include "play/TempTouchEvent.h"
#include "sdk/AdsService.h"
#include "ui/GameUtils.h"

namespace {

using engine::Key;

// The order decides which key wins when several go down in one frame: Up with Left gives Up.
constexpr std::pair<Key, Direction> kSwipeKeys[] = {
    {Key::Up, Direction::Up},       {Key::W, Direction::Up},      {Key::Down, Direction::Down},
    {Key::S, Direction::Down},      {Key::Left, Direction::Left}, {Key::A, Direction::Left},
    {Key::Right, Direction::Right}, {Key::D, Direction::Right},
};

// A tap on a shown button that takes input.
void Press(engine::SceneObject* object) {
    // A null object ends as a null button, so callers can pass the result of a lookup unchecked.
    auto* button = object ? object->GetComponent<engine::UiButton>() : nullptr;
    if (button && object->activeInHierarchy() && button->IsInteractable()) button->onClick.Invoke();
}

}  // namespace

std::optional<Direction> SwipeKeyPressed() {
    for (auto [key, direction] : kSwipeKeys)
        if (engine::Keyboard::GetKeyDown(key)) return direction;
    return std::nullopt;
}

MiniGame* PlayKeyboard::Game() const {
    return sceneObject()->GetComponent<MiniGame>();
}

void PlayKeyboard::Update() {
    MiniGame* game = Game();
    if (!game || sdk::AdsService::Current().IsFullScreenOpen()) return;
    // The level select takes the keys while it is open.
    auto* levels = GameUtils::FindComponentInChildren<LevelSelect>(game->UIroot.get(), "LevelSelect");
    // Leaving before any key is read keeps Escape from reaching the settings menu as well.
    if (levels && levels->IsOpen()) return;
    if (engine::Keyboard::GetKeyDown(Key::L))
        Press(GameUtils::FindGameObjectByNameInAllChildren(game->UIroot.get(), "LevelsBtn"));
    // One swipe per frame, as one drag gives.
    if (std::optional<Direction> direction = SwipeKeyPressed(); direction && game->mTouch)
        game->mTouch->SwipeByKey(*direction);
    if (engine::Keyboard::GetKeyDown(Key::H)) Press(game->TipsBtn.get());
    if (engine::Keyboard::GetKeyDown(Key::R)) Press(game->ResetBtn ? game->ResetBtn->sceneObject() : nullptr);
    // Z alone, or with Ctrl as editors have it.
    if (engine::Keyboard::GetKeyDown(Key::Z) || engine::Keyboard::GetKeyDown(Key::Backspace))
        Press(GameUtils::FindGameObjectByNameInAllChildren(game->UIroot.get(), "UndoBtn"));
    // AcceptsInput is false while the menu slides, so Escape cannot turn it round halfway, just as
    // a tap cannot.
    if (engine::Keyboard::GetKeyDown(Key::Escape) && PopupMenu::Current && PopupMenu::Current->AcceptsInput())
        PopupMenu::Current->SwitchMenu();
}
