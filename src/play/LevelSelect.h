#pragma once
// The level select: a page of tiles, one per level reached so far, over the play screen. A solved
// level shows one to three stars (three when its best solve took no more swipes than the hint order
// has steps) and "best / shortest"; the level to play next is lit. A tile, or Enter on the selected
// one, plays that level behind the fade mask; playing an earlier level never lowers the level
// reached, and its solve goes on to the level after it.
//
// Opened by the button "LevelsBtn" below "UIRoot" (or L) while the board waits for a swipe. While
// open it owns the keys: arrows move the selection across pages, Enter plays, Escape or L closes; the
// mouse wheel turns the pages.
// Builds its own controls below the object it is added to (the full-screen "LevelSelect").
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/UiHandlers.h"

namespace engine {
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace engine
class MiniGame;

class LevelSelect : public engine::Component, public engine::IScrollHandler {
  public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;
    static constexpr int kTilesPerPage = kColumns * kRows;

    void Awake() override;
    void Update() override;
    void OnScroll(engine::PointerEventData& eventData) override;

    bool IsOpen() const;
    // Opens on the page of the level being played; false when the play screen is busy.
    bool Open();
    void Close();
    // The selected level, moved by whole tiles (across page edges), kept within the reached levels.
    int Selected() const { return selected_; }
    void MoveSelection(int columns, int rows);
    // Plays `level` (1 to the level reached) behind the mask.
    void Play(int level);
    void ShowPage(int page);

    // Stars a solved level earns: 3 within the shortest count, 2 within twice it, else 1.
    static int Stars(int bestMoves, int shortestMoves);

  private:
    struct Tile {
        engine::Ref<engine::SceneObject> object;
        engine::Ref<engine::UiImage> backing;
        engine::Ref<engine::UiLabel> number;
        engine::Ref<engine::UiLabel> counts;
        std::vector<engine::Ref<engine::UiImage>> stars;
    };

    void Build();
    Tile BuildTile(engine::SceneObject& grid, int index);
    void FillTile(Tile& tile, int level);
    void MarkSelection();
    int Reached() const;
    int PageCount() const;
    int ShortestMoves(int level);
    bool PlayScreenIdle() const;
    void HandleKeys();

    engine::Ref<MiniGame> game_;
    engine::Ref<engine::SceneObject> panel_;
    engine::Ref<engine::UiImage> selection_;
    engine::Ref<engine::UiLabel> pageLabel_;
    engine::Ref<engine::SceneObject> previousButton_;
    engine::Ref<engine::SceneObject> nextButton_;
    std::vector<Tile> tiles_;
    std::map<int, int> shortestByFile_;
    int page_ = 0;
    int selected_ = 1;
    int openedAtFrame_ = -1;  // the key that opened it is not also the one that closes it
};
