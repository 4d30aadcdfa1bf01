// Slide resolution: distances first for every piece, then the animations, then the end of the move.
#include <algorithm>

#include "board/GameCore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/TrailRenderer.h"
#include "sound/Common.h"
#include "tween/Tweens.h"
#include "ui/GameUtils.h"

namespace {

struct TrailTemplates {
    const char* start;
    const char* end;
};

// The balls leave trail particles; walls slide without.
const TrailTemplates* TrailsOf(ItemType type) {
    // Static, because the completion callback in MoveItemTo keeps the pointer until the slide is
    // over.
    static constexpr TrailTemplates kRed{"Particles/Prefabs/P_TuoWei_01_Red",
                                         "Particles/Prefabs/P_TuoWei_02_Red"};
    static constexpr TrailTemplates kBlue{"Particles/Prefabs/P_TuoWei_01_Blue",
                                          "Particles/Prefabs/P_TuoWei_02_Blue"};
    if (type == ItemType::RedBall) return &kRed;
    if (type == ItemType::BlueBall) return &kBlue;
    return nullptr;
}

engine::ParticleEffect* ShowTrail(ItemBase& item, const char* templatePath, const char* anchorName) {
    engine::SceneObject* anchor =
        GameUtils::FindGameObjectByNameInAllChildren(item.sceneObject(), anchorName);
    return Common::ShowParticles(templatePath, anchor, true, false);
}

engine::TrailRenderer* TrailOf(const GameCore::ItemRef& ball) {
    return ball ? ball->sceneObject()->GetComponentInChildren<engine::TrailRenderer>(true) : nullptr;
}

}  // namespace

// Counts free cells up to the board's edge or a fixed wall and ignores moveable pieces, which
// GetWillMoveDis handles. From column 3 with a column step of 1 and a wall at column 8, the result
// is 4. The direction must have a non-zero step, or the loop would not end.
int GameCore::FreeRun(const ItemBase& piece, Direction direction) const {
    const int rowStep = RowStep(direction);
    const int columnStep = ColumnStep(direction);
    int cells = 0;
    for (int x = piece.IndexX + rowStep, y = piece.IndexY + columnStep; IsInsideBoard(x, y) && !mCore[x][y];
         x += rowStep, y += columnStep) {
        ++cells;
    }
    return cells;
}

// Searches the pieces' current cells, nearest first, and leaves the blocker's distance in the
// output parameter. When null is returned, that distance is within + 1 and has no meaning.
ItemBase* GameCore::NearestBlocker(const ItemBase& piece, Direction direction, int within,
                                   int& distance) const {
    for (distance = 1; distance <= within; ++distance) {
        const int x = piece.IndexX + distance * RowStep(direction);
        const int y = piece.IndexY + distance * ColumnStep(direction);
        for (const ItemRef& other : mMoveableItems) {
            if (other && other->IndexX == x && other->IndexY == y) return other.get();
        }
    }
    return nullptr;
}

// The group slides as one body: every member gets the smallest distance of any member.
int GameCore::ResolveGroupDistance(int tag, Direction direction) {
    auto group = MutualWallsDic.find(tag);
    if (group == MutualWallsDic.end()) return -1;
    const ItemList members = group->second;
    int smallest = -1;
    for (const ItemRef& member : members) {
        if (!member) continue;
        // Only members without a distance are computed. Members already being worked on hold their
        // free run, which keeps pieces and groups that block each other from recursing for ever.
        if (member->MoveDis == -1) GetWillMoveDis(member.get(), direction);
        smallest = smallest == -1 ? member->MoveDis : std::min(smallest, member->MoveDis);
    }
    for (const ItemRef& member : members) {
        if (member) member->MoveDis = smallest;
    }
    return smallest;
}

int GameCore::GetWillMoveDis(ItemBase* mItem, Direction direction) {
    if (__Hotfix0_GetWillMoveDis)
        return scripting::FromScript<int>(__Hotfix0_GetWillMoveDis(this, mItem, direction));
    if (!mItem) return -1;
    if (RowStep(direction) == 0 && ColumnStep(direction) == 0) return mItem->MoveDis;

    // Set before recursing: a piece being computed further up holds its free run, never -1.
    mItem->MoveDis = FreeRun(*mItem, direction);
    int distance = 0;
    ItemBase* blocker = NearestBlocker(*mItem, direction, mItem->MoveDis, distance);
    if (!blocker) return mItem->MoveDis;
    // A linked wall is resolved as a group even if its own distance is known, since another member
    // may be held back sooner.
    if (blocker->Type == ItemType::MutualWall) {
        ResolveGroupDistance(blocker->Tag, direction);
    } else if (blocker->MoveDis == -1) {
        GetWillMoveDis(blocker, direction);
    }
    // The piece ends directly behind the cell where the blocker stops. With a blocker 3 cells
    // ahead that moves 2, it can go 3 + 2 - 1 = 4; an adjacent blocker that stays put gives 0.
    mItem->MoveDis = std::min(mItem->MoveDis, distance + blocker->MoveDis - 1);
    return mItem->MoveDis;
}

void GameCore::Move(Direction direction) {
    if (__Hotfix0_Move) {
        __Hotfix0_Move(this, direction);
        return;
    }
    // -1 marks a distance not yet computed; values from the previous move would otherwise be taken
    // as current.
    for (const ItemRef& piece : mMoveableItems) {
        if (piece) piece->MoveDis = -1;
    }
    for (const ItemRef& piece : mMoveableItems) GetWillMoveDis(piece.get(), direction);
    // The pass above may have given a member its own distance again, so the groups are levelled
    // once more before anything moves.
    for (const auto& [tag, members] : MutualWallsDic) ResolveGroupDistance(tag, direction);

    PlayedList.clear();
    bool moved = false;
    int longest = 0;
    const int longestPossible = std::max(Line, Column) - 1;
    // Starts pieces from the shortest slide to the longest, so the last one started sets the
    // greatest distance. Distances must be final by now, because MoveItem changes the cells they
    // were computed from. Pieces at 0 are not started.
    for (int cells = 1; cells <= longestPossible; ++cells) {
        for (const ItemRef& piece : mMoveableItems) {
            if (!piece || piece->MoveDis != cells) continue;
            MoveItem(piece.get(), direction);
            longest = cells;
            moved = true;
        }
    }
    OnStartMove(moved);

    if (!mTimer) {
        engine::Log::Error("GameCore.Move: the board has no timer to end the move");
        return;
    }
    // Lasts as long as the longest slide: 6 cells at 0.1 s take 0.6 s, or 0.1 s in all when
    // SameSpeed is false.
    const float delay = SameSpeed ? static_cast<float>(longest) * mMoveSpeed : mMoveSpeed;
    // The callback may fire after the board is gone, so it holds a copy of life_ and checks it
    // before using the board.
    mTimer->StartToTick(
        [this, moved, life = life_](Timer*) {
            if (life->alive) EndMove(moved);
        },
        delay);
}

void GameCore::EndMove(bool moved) {
    OnMoveEnd(moved);
    // Solved when the balls are orthogonal neighbours; also tested after a move that moved nothing.
    if (NextTo(RedBall.get(), BlueBall.get())) OnFinish();
}

void GameCore::MoveItem(ItemBase* item, Direction direction) {
    if (__Hotfix0_MoveItem) {
        __Hotfix0_MoveItem(this, item, direction);
        return;
    }
    if (!item) return;
    const int X = item->IndexX + RowStep(direction) * item->MoveDis;
    const int Y = item->IndexY + ColumnStep(direction) * item->MoveDis;
    const float time = SameSpeed ? static_cast<float>(item->MoveDis) * mMoveSpeed : mMoveSpeed;
    MoveItemTo(item, X, Y, time);
}

void GameCore::MoveItemTo(ItemBase* item, int X, int Y, float time) {
    if (__Hotfix0_MoveItemTo) {
        __Hotfix0_MoveItemTo(this, item, X, Y, time);
        return;
    }
    if (!item) return;
    engine::Transform& transform = item->transform();
    const engine::Vec3 target = CellPosition(X, Y, transform.localPosition().y);
    const TrailTemplates* trails = TrailsOf(item->Type);
    if (trails) ShowTrail(*item, trails->start, "ParticlePos1");

    // Long slides overshoot less, so every slide settles with a similar bounce.
    const float distance = (target - transform.localPosition()).Length();
    tween::Tweens::Kill(&transform);
    // The overshoot is 8 / 6, about 1.33, for a slide of one cell and 8 / 10 = 0.8 for five.
    tween::Tweens::LocalMove(transform, target, time)
        .SetEase(tween::Ease::OutBack, 8.0f / (distance + 5.0f))
        .OnComplete([piece = ItemRef(item), trails] {
            if (!trails || !piece) return;
            // Left in world space, so the burst stays where the ball stopped.
            if (engine::ParticleEffect* burst = ShowTrail(*piece, trails->end, "ParticlePos2"))
                burst->transform().SetParent(nullptr, true);
        });
    // The cell changes at once, while the object is still sliding, so the win test in EndMove and
    // the next move already use the target.
    item->IndexX = X;
    item->IndexY = Y;
}

void GameCore::SaveTempInfo() {
    if (__Hotfix0_SaveTempInfo) {
        __Hotfix0_SaveTempInfo(this);
        return;
    }
    for (const ItemRef& piece : mMoveableItems) {
        if (piece) piece->SaveTmepIndex();
    }
}

void GameCore::ResetTempInfo() {
    if (__Hotfix0_ResetTempInfo) {
        __Hotfix0_ResetTempInfo(this);
        return;
    }
    for (const ItemRef& piece : mMoveableItems) {
        if (!piece) continue;
        // Stopped first, or a running slide would carry the piece off its restored cell.
        // SetItemPos then places the object on the cell that GoBack left in the indexes.
        tween::Tweens::Kill(&piece->transform());
        piece->GoBack();
        SetItemPos(piece.get(), piece->IndexX, piece->IndexY);
    }
}

engine::Routine GameCore::Tail() {
    if (__Hotfix0_Tail) {
        __Hotfix0_Tail(this);
        co_return;
    }
    // Looks the trail up again after each frame, because the ball may have gone during the wait. A
    // red trail time of 0.3 takes about 30 frames.
    for (engine::TrailRenderer* red = TrailOf(RedBall); red && red->time > 0; red = TrailOf(RedBall)) {
        red->time -= 0.01f;
        if (engine::TrailRenderer* blue = TrailOf(BlueBall)) blue->time = 0.01f;
        co_await engine::NextFrame{};
    }
}
