#pragma once
// The game's static helpers: name lookups, template cloning, screen capture, image and XML files,
// text parsers and random numbers. All state is static.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Math.h"

class GameUtils {
  public:
    GameUtils() = delete;

    // --- names ---
    // Name equality that ignores the clone suffix "(Clone)" on either side.
    static bool Equals(std::string_view str1, std::string_view str2);

    // --- text parsing (a part that is not a number gives 0) ---
    // "(x,y)" with no blank after the comma; (0, 0) when the comma is missing or first.
    static engine::Vec2 ParsePositionString(std::string_view str);
    // "(x, y)", the comma followed by one blank.
    static engine::Vec2 ParseVector2String(std::string_view str);
    // "(x, y, z)", each comma followed by one blank.
    static engine::Vec3 ParseVector3String(std::string_view str);
    // One entry per character, each read as a decimal digit.
    static std::vector<int> GetIntList(std::string_view value);

    // --- random numbers ---
    // Four bytes of the system's cryptographic random source as a signed 32-bit integer.
    static int GetRandomSeed();
    // A freshly seeded generator's integer in [min, max], both ends included.
    static int RandomInt(int min, int max);
    // The engine's random integer in [0, count).
    static int RandomInt(int count);
    // RandomInt(min, max), negated half of the time.
    static int RandomIntOPP(int min, int max);
    static bool Hit();
    // True when `value` is in `set`; otherwise adds it and gives false.
    static bool IsExit(std::unordered_set<int>& set, int value);
    // A value of [min, max] not yet in `set` (emptied first once the whole range was drawn).
    static int RandomIntNotRepeat(int min, int max, std::unordered_set<int>& set);
    // Every value of [min, max] once, in the order drawn.
    static std::vector<int> RandomIntNotRepeat(int min, int max);
    // Distinct values of [0, max), sorted: `count` of them, or max - 1 when count >= max.
    static std::vector<int> GetUniqueRandom(int max, int count);

    template <class T>
    static std::optional<T> RandomList(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[RandomInt(0, static_cast<int>(list.size()) - 1)];
    }
    template <class T>
    static std::optional<T> RandomListNotRepeat(const std::vector<T>& list, std::unordered_set<int>& set) {
        if (list.empty()) return std::nullopt;
        return list[RandomIntNotRepeat(0, static_cast<int>(list.size()) - 1, set)];
    }
    // Shuffles in place; the last two elements are never swapped with each other.
    template <class T>
    static void RandomSort(std::vector<T>& values) {
        for (int index = 0; index < static_cast<int>(values.size()) - 2; ++index) {
            int other = index + 1 + RandomInt(static_cast<int>(values.size()) - index - 1);
            std::swap(values[index], values[other]);
        }
    }
};
