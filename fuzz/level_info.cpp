// The level configuration: any input reads without a memory fault, a range read in full writes back
// to the same range, and every level number maps to a file number without overflow.
#include <climits>

#include "FuzzSupport.h"
#include "board/level/LevelConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LevelConfigReadResult read = ReadLevelConfig(fuzz::AsText(data, size));
    for (int level : {1, 2, read.Range.MaxLevel, read.Range.StartLevel, INT_MAX - 1, INT_MAX}) {
        LevelFileNumber(level, read.Range);
    }
    if (read.Error || read.EntriesRead == 0) return 0;
    const LevelConfigReadResult again = ReadLevelConfig(WriteLevelConfig(read.Range));
    fuzz::Check(!again.Error && again.Range == read.Range, "a written level configuration reads back");
    return 0;
}
