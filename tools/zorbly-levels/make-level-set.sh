#!/usr/bin/env bash
# Rebuilds the shipped level set: levels 1 to 12 from the hand-made sketches, the rest generated with
# fixed seeds, each stage adding one idea or more depth; then the level configuration.
# usage: make-level-set.sh PATH/TO/zorbly-levels
set -euo pipefail

tool=${1:?usage: make-level-set.sh PATH/TO/zorbly-levels}
here=$(cd "$(dirname "$0")" && pwd)
config="$here/../../content/[AssetsBundleSource]/ConfigData"
levels="$config/Levels"

mkdir -p "$levels"
rm -f "$levels"/Level_*.txt
for n in $(seq 1 12); do
  "$tool" sketch "$here/sketches/Level_$n.txt" "$levels/Level_$n.txt"
done

generate() { "$tool" generate --out "$levels" "$@"; }

# 13-14: sliding walls on a larger board.
generate --count 2 --seed 13 --size 6x6 --min-moves 4 --max-moves 6 --walls 3-6 --single 1-2
# 15: the first linked pair, alone.
generate --count 1 --seed 15 --size 6x6 --min-moves 3 --max-moves 5 --walls 2-4 --linked 1 --group-size 2-2
# 16-20: linked walls with fixed walls only.
generate --count 5 --seed 16 --size 6x6 --min-moves 4 --max-moves 6 --walls 3-6 --linked 1 --group-size 2-3
# 21-30: linked and sliding walls together.
generate --count 10 --seed 21 --size 7x7 --min-moves 6 --max-moves 8 --walls 4-8 --single 0-1 --linked 1
# 31-50
generate --count 10 --seed 31 --size 7x7 --min-moves 6 --max-moves 9 --walls 5-9 --single 1-2 --linked 0-1
generate --count 10 --seed 41 --size 7x8 --min-moves 6 --max-moves 9 --walls 5-9 --single 1-2 --linked 0-1
# 51-80
generate --count 15 --seed 51 --size 8x8 --min-moves 7 --max-moves 10 --walls 6-12 --single 1-2 --linked 1
generate --count 15 --seed 66 --size 8x7 --min-moves 7 --max-moves 10 --walls 6-12 --single 1-2 --linked 1
# 81-110
generate --count 15 --seed 81 --size 8x8 --min-moves 8 --max-moves 11 --walls 8-14 --single 1-3 --linked 1-2
generate --count 15 --seed 96 --size 9x8 --min-moves 8 --max-moves 11 --walls 8-14 --single 1-3 --linked 1-2
# 111-150
generate --count 20 --seed 111 --size 9x9 --min-moves 9 --max-moves 12 --walls 10-16 --single 1-3 --linked 1-2
generate --count 20 --seed 131 --size 10x9 --min-moves 9 --max-moves 12 --walls 10-16 --single 1-3 --linked 1-2
# 151-220
generate --count 35 --seed 151 --size 10x10 --min-moves 10 --max-moves 14 --walls 12-20 --single 1-3 --linked 1-2
generate --count 35 --seed 186 --size 10x10 --min-moves 11 --max-moves 15 --walls 12-20 --single 1-3 \
  --linked 1-2 --group-size 2-4

# Beyond the last file the levels from 111 on replay.
cat > "$config/LevelInfo.xml" <<XML
<Root>
    <LevelInfo MaxLevel="220" StartLevel="111"/>
</Root>
XML
