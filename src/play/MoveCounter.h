#pragma once
// The small move counter under the level number: the swipes of the current attempt and, once the
// level has a recorded solve, the best count ("Moves 3 · best 4"). Reads the move history beside it
// and writes the label "MoveCounter" below "UIRoot".
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class UiLabel;
}
class MoveHistory;

class MoveCounter : public engine::Component {
  public:
    void Start() override;
    void OnDestroy() override;

    // The counter's text for `moves` swipes against a best of `best` (0: none yet).
    static std::string Text(int moves, int best);

  private:
    void Refresh();

    engine::Ref<MoveHistory> history_;
    engine::Ref<engine::UiLabel> label_;
};
