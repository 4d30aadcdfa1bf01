/*
 * Maps game progress onto string keys in Prefs and supplies the value a fresh install sees for an
 * entry that was never written. Single values sit under fixed keys, while wardrobe entries build
 * theirs from the caller's strings, so the getter, setter and clearer of an entry must compose the
 * key the same way. The user id is made on first request and served from the store after that.
 * Texture calls bypass Prefs and go to GameUtils.
 */
#include "services/GameProgressData.h"

#include <cstdio>
#include <ctime>

#include "bundles/CryptUtils.h"
#include "engine/data/DeviceIdentifier.h"
#include "engine/data/Prefs.h"
#include "ui/GameUtils.h"

using engine::Prefs;

namespace {

constexpr const char* kLevelKey = "LevelID";
constexpr const char* kUserIdKey = "GetUserID";
constexpr const char* kFirstRunKey = "IsFirstRun";
constexpr const char* kFirstRunGameKey = "IsFirstRunGame";
constexpr const char* kFirstRunMainSceneKey = "IsFirstRunMainScene";

// Pairs the write with Prefs::Save, so a setter that uses it does not depend on a later call to
// flush its value.
void SaveFlushed(const std::string& key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

void SaveFlushed(const std::string& key, const std::string& value) {
    Prefs::SetString(key, value);
    Prefs::Save();
}

std::chrono::nanoseconds LocalTimeOfDay(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm stops at whole seconds, so the part below a second is taken from the epoch time,
    // where a time zone offset of whole seconds does not change it.
    const auto fraction = now.time_since_epoch() % std::chrono::seconds(1);
    return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
           std::chrono::seconds(local.tm_sec) +
           std::chrono::duration_cast<std::chrono::nanoseconds>(fraction);
}

}  // namespace

// A store without the entry reads as level 1, which also makes LevelRecords::IsSolved false for
// every level.
int GameProgressData::GetLevelID() {
    return Prefs::GetInt(kLevelKey, 1);
}

void GameProgressData::SaveLevelID(int level) {
    SaveFlushed(kLevelKey, level);
}

std::string GameProgressData::GetUserID() {
    // An empty stored id counts as none. Once an id is stored, the same one comes back and neither
    // the clock nor the device identifier is read again.
    if (Prefs::GetString(kUserIdKey, "").empty()) {
        // Calling an empty std::function throws std::bad_function_call, hence the test before the
        // injected clock is used.
        const auto now = mWallClock ? mWallClock() : std::chrono::system_clock::now();
        const std::string seed = engine::DeviceIdentifier::Get() + TimeOfDayText(LocalTimeOfDay(now));
        Prefs::SetString(kUserIdKey, CryptUtils::Md5(seed));
    }
    return Prefs::GetString(kUserIdKey, "");
}

std::string GameProgressData::TimeOfDayText(std::chrono::nanoseconds sinceMidnight) {
    using namespace std::chrono;
    // Whole 100 ns ticks keep floating point rounding out of the text. 09:05:03.25 is 327032500000
    // ticks, giving 32703 whole seconds and a fraction of 2500000. Then 32703 / 3600 is 9, 32703 /
    // 60 % 60 is 5 and 32703 % 60 is 3.
    const auto ticks = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(sinceMidnight).count();
    const int64_t wholeSeconds = ticks / 10'000'000;
    const int64_t fraction = ticks % 10'000'000;
    char text[32];
    int length = std::snprintf(
        text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(wholeSeconds / 3600),
        static_cast<long long>(wholeSeconds / 60 % 60), static_cast<long long>(wholeSeconds % 60));
    // Padding to seven digits keeps the leading zeros that carry the value: 25 ms is 250000 ticks
    // and must print as ".0250000". The append starts at length, over the first call's terminator.
    if (fraction != 0)
        std::snprintf(text + length, sizeof text - static_cast<size_t>(length), ".%07lld",
                      static_cast<long long>(fraction));
    return text;
}

// Stored the other way: 0 until the application has run.
bool GameProgressData::IsFirstRun() {
    return Prefs::GetInt(kFirstRunKey, 0) == 0;
}

// Keeps the inversion of IsFirstRun: true is stored as 0 and false as 1.
void GameProgressData::SetIsFirstRun(bool isFirstRun) {
    SaveFlushed(kFirstRunKey, isFirstRun ? 0 : 1);
}

// Opposite polarity to IsFirstRun: an absent entry reads as 1, a first run, and
// DisenableFirstRunGame stores 0.
bool GameProgressData::IsFirstRunGame() {
    return Prefs::GetInt(kFirstRunGameKey, 1) == 1;
}

void GameProgressData::DisenableFirstRunGame() {
    SaveFlushed(kFirstRunGameKey, 0);
}

bool GameProgressData::IsFirstRunMainScene() {
    return Prefs::GetInt(kFirstRunMainSceneKey, 1) == 1;
}

void GameProgressData::DisenableFirstRunMainScene() {
    Prefs::SetInt(kFirstRunMainSceneKey, 0);
}

std::string GameProgressData::GetSelectRoleKey() {
    return Prefs::GetString(s_datakey_select_role_key, "Princess");
}

void GameProgressData::SaveSelectRoleKey(const std::string& selectRoleKey) {
    SaveFlushed(s_datakey_select_role_key, selectRoleKey);
}

// Role "Princess" and type "Hat" give "[RolePrincess_DressHat]". Changing the format would orphan
// choices already stored.
std::string GameProgressData::ConnectDressKey(const std::string& roleKey, const std::string& dressType) {
    return "[Role" + roleKey + "_Dress" + dressType + "]";
}

std::string GameProgressData::QueryDress(const std::string& roleKey, const std::string& dressType) {
    return Prefs::GetString(ConnectDressKey(roleKey, dressType), "");
}

void GameProgressData::SetDress(const std::string& roleKey, const std::string& dressType,
                                const std::string& dressKey) {
    SaveFlushed(ConnectDressKey(roleKey, dressType), dressKey);
}

void GameProgressData::ClearDress(const std::string& roleKey, const std::string& dressType) {
    Prefs::DeleteKey(ConnectDressKey(roleKey, dressType));
}

std::string GameProgressData::ConnectHandsKey(const std::string& roleKey, const std::string& dressType) {
    return "[Role" + roleKey + "_Hands" + dressType + "]";
}

std::string GameProgressData::QueryHands(const std::string& roleKey, const std::string& dressType) {
    return Prefs::GetString(ConnectHandsKey(roleKey, dressType), "");
}

void GameProgressData::SetHands(const std::string& roleKey, const std::string& dressType,
                                const std::string& dressKey) {
    SaveFlushed(ConnectHandsKey(roleKey, dressType), dressKey);
}

void GameProgressData::ClearHands(const std::string& roleKey, const std::string& dressType) {
    Prefs::DeleteKey(ConnectHandsKey(roleKey, dressType));
}

// A dress counts as new until SetIsNewDress stores 0 for it.
bool GameProgressData::IsNewDress(const std::string& dressKey) {
    return Prefs::GetInt("IsNewDress_" + dressKey, 1) != 0;
}

void GameProgressData::SetIsNewDress(const std::string& dressKey, bool isNew) {
    SaveFlushed("IsNewDress_" + dressKey, isNew ? 1 : 0);
}

bool GameProgressData::IsDiyType(const std::string& dressType) {
    return Prefs::GetInt(dressType + "IsDiyType", 0) != 0;
}

void GameProgressData::SetDiyType(const std::string& dressType, bool DressedDress) {
    SaveFlushed(dressType + "IsDiyType", DressedDress ? 1 : 0);
}

// -1 stands for no stored hue. The key is used bare here and in SaveHue, so it must not equal the
// key of another entry.
int GameProgressData::GetHue(const std::string& key) {
    return Prefs::GetInt(key, -1);
}

void GameProgressData::SaveHue(const std::string& key, int value) {
    SaveFlushed(key, value);
}

void GameProgressData::SaveDiyIndex(const std::string& key, int DiyIndex) {
    SaveFlushed(key + "DiyIndex", DiyIndex);
}

int GameProgressData::GetDiyIndex(const std::string& key) {
    return Prefs::GetInt(key + "DiyIndex", 4);
}

void GameProgressData::SaveDiyInfo(const std::string& key, const std::string& info) {
    SaveFlushed(key + "DiyInfo", info);
}

std::string GameProgressData::GetDiyInfo(const std::string& key) {
    return Prefs::GetString(key + "DiyInfo", "");
}

// The image files are the toolkit's; the progress store offers the same operations.
bool GameProgressData::SaveTexture(const engine::Texture* texture, const std::string& fullPath) {
    return GameUtils::SaveTexture(texture, fullPath);
}

std::shared_ptr<engine::Texture> GameProgressData::GetTexture(const std::string& fullPath) {
    return GameUtils::GetTexture(fullPath);
}

bool GameProgressData::RemoveTexture(const std::string& fullPath) {
    return GameUtils::RemoveTexture(fullPath);
}

bool GameProgressData::SaveTextureWithName(const engine::Texture* tex, const std::string& name) {
    return GameUtils::SaveTextureToPersistent(tex, name);
}

std::shared_ptr<engine::Texture> GameProgressData::GetTextureWithName(const std::string& name) {
    return GameUtils::GetTextureFrom(name);
}

bool GameProgressData::RemoveTextureWithName(const std::string& name) {
    return GameUtils::RemoveTextureToPersistent(name);
}
