#pragma once
// The game's typed front over the preference store: level reached, the install's user id, first-run
// flags, the dress-up records and PNG images in the persistent data folder. Nothing is cached:
// every query reads the store and every setter writes through.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ui/core/Singletons.h"

namespace engine {
class Texture;
}

class GameProgressData : public Singleton<GameProgressData> {
  public:
    static constexpr const char* s_datakey_select_role_key = "[select_role_key]";
    static constexpr int MaxDiyDressCount = 5;
    static constexpr int MaxDiyHairCount = 5;

    static int GetLevelID();
    static void SaveLevelID(int level);

    std::string GetUserID();
    // The clock the user id is seeded from when it is made; an empty one is the system clock.
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    void SetWallClock(WallClock clock) { mWallClock = std::move(clock); }

    bool IsFirstRun();
    void SetIsFirstRun(bool isFirstRun);
    bool IsFirstRunGame();
    void DisenableFirstRunGame();
    bool IsFirstRunMainScene();
    void DisenableFirstRunMainScene();

    std::string SelectRoleKey() { return GetSelectRoleKey(); }
    void SelectRoleKey(const std::string& value) { SaveSelectRoleKey(value); }
    std::string GetSelectRoleKey();
    void SaveSelectRoleKey(const std::string& selectRoleKey);

    std::string ConnectDressKey(const std::string& roleKey, const std::string& dressType);
    std::string QueryDress(const std::string& roleKey, const std::string& dressType);
    void SetDress(const std::string& roleKey, const std::string& dressType, const std::string& dressKey);
    void ClearDress(const std::string& roleKey, const std::string& dressType);
    std::string ConnectHandsKey(const std::string& roleKey, const std::string& dressType);
    std::string QueryHands(const std::string& roleKey, const std::string& dressType);
    void SetHands(const std::string& roleKey, const std::string& dressType, const std::string& dressKey);
    void ClearHands(const std::string& roleKey, const std::string& dressType);

    bool IsNewDress(const std::string& dressKey);
    void SetIsNewDress(const std::string& dressKey, bool isNew);
    bool IsDiyType(const std::string& dressType);
    void SetDiyType(const std::string& dressType, bool DressedDress);
    int GetHue(const std::string& key);
    void SaveHue(const std::string& key, int value);
    void SaveDiyIndex(const std::string& key, int DiyIndex);
    int GetDiyIndex(const std::string& key);
    void SaveDiyInfo(const std::string& key, const std::string& info);
    std::string GetDiyInfo(const std::string& key);

    // Encodes the texture as PNG into fullPath, replacing any file there; false without a texture.
    bool SaveTexture(const engine::Texture* texture, const std::string& fullPath);
    // None when no file is at fullPath; else the image the file holds.
    std::shared_ptr<engine::Texture> GetTexture(const std::string& fullPath);
    bool RemoveTexture(const std::string& fullPath);
    bool SaveTextureWithName(const engine::Texture* tex, const std::string& name);
    std::shared_ptr<engine::Texture> GetTextureWithName(const std::string& name);
    bool RemoveTextureWithName(const std::string& name);

    // A local time of day as hours, minutes and seconds, two digits each, and when there is a
    // fraction of a second, "." and seven digits of 100 ns ("09:05:03.2500000", "09:05:03").
    static std::string TimeOfDayText(std::chrono::nanoseconds sinceMidnight);

  private:
    friend class Singleton<GameProgressData>;
    GameProgressData() = default;

    WallClock mWallClock;
};
