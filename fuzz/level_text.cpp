// Level texts: any input reads without a memory fault, and a level read in full writes back to a text
// that reads as the same level.
#include "FuzzSupport.h"
#include "board/level/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LevelReadResult read = ReadLevelData(fuzz::AsText(data, size));
    if (read.Error) return 0;
    const LevelReadResult again = ReadLevelData(WriteLevelText(read.Level));
    fuzz::Check(!again.Error, "a written level text reads without an error");
    // A level without a hint order is written with an empty one.
    LevelData expected = read.Level;
    expected.Order = expected.Order.value_or(std::vector<int>{});
    fuzz::Check(again.Level == expected, "a written level text reads as the level it was written from");
    return 0;
}
