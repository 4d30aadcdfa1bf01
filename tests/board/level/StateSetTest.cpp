#include "board/level/StateSet.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Cell counts whose widths end on and across byte edges, up to the largest board.
TEST(StateSetTest, StatesComeBackWithTheirNotesWhateverTheCellWidth) {
    std::mt19937 random(15);
    for (const size_t cells : {1u, 2u, 9u, 36u, 100u, 256u, 257u, 400u}) {
        for (const size_t length : {0u, 1u, 3u, 20u}) {
            SCOPED_TRACE(testing::Message() << cells << " cells, " << length << " pieces");
            StateSet set(length, cells);
            std::uniform_int_distribution<int> cell(0, static_cast<int>(cells) - 1);
            std::vector<std::vector<CellIndex>> added;
            std::vector<std::uint32_t> notes;
            for (int i = 0; i < 6000; ++i) {  // past a block and a few index growths
                std::vector<CellIndex> state(length);
                for (CellIndex& at : state) at = static_cast<CellIndex>(cell(random));
                if (i == 1) std::fill(state.begin(), state.end(), static_cast<CellIndex>(cells - 1));
                const std::uint32_t note = static_cast<std::uint32_t>(i) * 2654435761u;
                const auto [number, isNew] = set.Insert(state, note);
                ASSERT_LE(number, added.size());
                if (isNew) {
                    ASSERT_EQ(number, added.size());
                    added.push_back(state);
                    notes.push_back(note);
                }
                ASSERT_EQ(added[number], state);
            }
            ASSERT_EQ(set.Size(), added.size());
            std::vector<CellIndex> read(length);
            for (std::uint32_t number = 0; number < added.size(); ++number) {
                set.Read(number, read);
                ASSERT_EQ(read, added[number]);
                EXPECT_EQ(set.Note(number), notes[number]);
                EXPECT_EQ(set.Insert(added[number], 7), std::make_pair(number, false));
            }
        }
    }
}

TEST(StateSetTest, KeepsTheNoteOfTheFirstInsert) {
    StateSet set(2, 100);
    EXPECT_EQ(set.Insert(std::vector<CellIndex>{99, 0}, 0xFFFFFFFFu), std::make_pair(0u, true));
    EXPECT_EQ(set.Insert(std::vector<CellIndex>{0, 99}, 5), std::make_pair(1u, true));
    EXPECT_EQ(set.Insert(std::vector<CellIndex>{99, 0}, 6), std::make_pair(0u, false));
    EXPECT_EQ(set.Note(0), 0xFFFFFFFFu);
    EXPECT_EQ(set.Note(1), 5u);
}

}  // namespace
