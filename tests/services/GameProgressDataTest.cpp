/*
 * Checks the saved progress of a player: defaults, key names, first-run flags, dress records, the
 * user id and saved images. Values are read in two ways: Prefs shows what is stored in memory,
 * while OnDisk opens the file afresh, so a test can tell a stored value from a flushed one. The
 * data object is a single shared instance, and a test that replaces its clock relies on the
 * fixture to reset it.
 */
#include "services/GameProgressData.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "bundles/CryptUtils.h"
#include "engine/data/DeviceIdentifier.h"
#include "engine/render/Texture.h"
#include "services/ServicesFixture.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;
using namespace std::chrono;

class GameProgressDataTest : public ServicesTest {
  protected:
    // The user id test installs a clock that refers to one of its locals. Left in place, it would
    // be read after that local is gone.
    ~GameProgressDataTest() override { data().SetWallClock({}); }
    GameProgressData& data() { return GameProgressData::Instance(); }
    // What a fresh process would read from the file: only flushed writes.
    engine::PrefStore OnDisk() { return engine::PrefStore(folder_.Path() / engine::Prefs::kFileName); }
};

TEST_F(GameProgressDataTest, FreshStoreReadsTheDefaultOfEveryKeyAndWritesNothing) {
    struct Read {
        const char* what;
        std::function<std::string()> value;
        std::string expected;
    };
    // std::to_string turns a bool into "1" or "0", which is why the flags below are compared with
    // digits.
    auto text = [](auto v) { return std::to_string(v); };
    // The user id is read straight from Prefs: GetUserID makes and stores an id when there is
    // none, which would break the check that nothing is written.
    const Read reads[] = {
        {"LevelID", [&] { return text(GameProgressData::GetLevelID()); }, "1"},
        {"GetUserID stored", [] { return Prefs::GetString("GetUserID", ""); }, ""},
        {"VibrateEnable", [&] { return text(Prefs::GetInt("VibrateEnable", 0)); }, "0"},
        {"isSound2DMute", [&] { return text(Prefs::GetInt("isSound2DMute", 0)); }, "0"},
        {"IsFirstRun", [&] { return text(data().IsFirstRun()); }, "1"},
        {"IsFirstRunGame", [&] { return text(data().IsFirstRunGame()); }, "1"},
        {"IsFirstRunMainScene", [&] { return text(data().IsFirstRunMainScene()); }, "1"},
        {"SelectRoleKey", [&] { return data().SelectRoleKey(); }, "Princess"},
        {"QueryDress", [&] { return data().QueryDress("Princess", "Location_Shoes"); }, ""},
        {"QueryHands", [&] { return data().QueryHands("Princess", "Bag"); }, ""},
        {"IsNewDress", [&] { return text(data().IsNewDress("Shoes_3")); }, "1"},
        {"IsDiyType", [&] { return text(data().IsDiyType("Dress")); }, "0"},
        {"GetDiyIndex", [&] { return text(data().GetDiyIndex("Dress")); }, "4"},
        {"GetDiyInfo", [&] { return data().GetDiyInfo("Hair1"); }, ""},
        {"GetHue", [&] { return text(data().GetHue("PrincessHair")); }, "-1"},
    };
    for (const Read& read : reads) EXPECT_EQ(read.value(), read.expected) << read.what;
    // Saving would flush any value a getter had stored on the side, so the missing file shows that
    // there was none.
    Prefs::Save();
    EXPECT_FALSE(fs::exists(folder_.Path() / Prefs::kFileName)) << "a getter wrote to the store";
}

TEST_F(GameProgressDataTest, EverySetterStoresItsKeyAndFlushesAsTheTableSays) {
    struct Write {
        const char* what;
        std::function<void()> write;
        std::string key;
        int32_t number;  // expected int, unless text is set
        const char* text;
        bool flushed;
    };
    GameProgressData& d = data();
    // SetIsFirstRun(false) stores 1, as this key means "has run before", while IsFirstRunGame
    // stores 0 for the same state. DisenableFirstRunMainScene is the one row that does not flush,
    // so its value is in memory but not yet in the file.
    const Write writes[] = {
        {"SaveLevelID", [] { GameProgressData::SaveLevelID(12); }, "LevelID", 12, nullptr, true},
        {"SetIsFirstRun(false)", [&] { d.SetIsFirstRun(false); }, "IsFirstRun", 1, nullptr, true},
        {"DisenableFirstRunGame", [&] { d.DisenableFirstRunGame(); }, "IsFirstRunGame", 0, nullptr, true},
        {"DisenableFirstRunMainScene", [&] { d.DisenableFirstRunMainScene(); }, "IsFirstRunMainScene", 0,
         nullptr, false},
        {"SelectRoleKey", [&] { d.SelectRoleKey("Fairy"); }, "[select_role_key]", 0, "Fairy", true},
        {"SetDress", [&] { d.SetDress("Princess", "Location_Shoes", "Shoes_3"); },
         "[RolePrincess_DressLocation_Shoes]", 0, "Shoes_3", true},
        {"SetHands", [&] { d.SetHands("Princess", "Bag", "Bag_1"); }, "[RolePrincess_HandsBag]", 0, "Bag_1",
         true},
        {"SetIsNewDress", [&] { d.SetIsNewDress("Shoes_3", false); }, "IsNewDress_Shoes_3", 0, nullptr, true},
        {"SetDiyType", [&] { d.SetDiyType("Dress", true); }, "DressIsDiyType", 1, nullptr, true},
        {"SaveHue", [&] { d.SaveHue("PrincessHair", 200); }, "PrincessHair", 200, nullptr, true},
        {"SaveDiyIndex", [&] { d.SaveDiyIndex("Dress", 2); }, "DressDiyIndex", 2, nullptr, true},
        {"SaveDiyInfo", [&] { d.SaveDiyInfo("Hair1", "Hair_Diy_1"); }, "Hair1DiyInfo", 0, "Hair_Diy_1", true},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // Flushes what earlier rows left pending, so each row starts with file and memory in step.
        Prefs::Save();
        w.write();
        if (w.text) {
            EXPECT_EQ(Prefs::GetString(w.key, "?"), w.text);
            // "?" and, for numbers, -99 are fallbacks that no row writes, so getting one back
            // means the key is not in the file.
            EXPECT_EQ(OnDisk().GetString(w.key, "?"), w.flushed ? w.text : "?");
        } else {
            EXPECT_EQ(Prefs::GetInt(w.key, -99), w.number);
            EXPECT_EQ(OnDisk().GetInt(w.key, -99), w.flushed ? w.number : -99);
        }
    }
}

TEST_F(GameProgressDataTest, FirstRunFlagsReadTheirOwnWay) {
    data().SetIsFirstRun(false);
    EXPECT_FALSE(data().IsFirstRun());
    data().SetIsFirstRun(true);
    EXPECT_EQ(Prefs::GetInt("IsFirstRun", -1), 0);
    EXPECT_TRUE(data().IsFirstRun());
    // For this key 0 means a first run, and 5 reads the same as 1: not a first run.
    Prefs::SetInt("IsFirstRun", 5);
    EXPECT_FALSE(data().IsFirstRun());

    // Here the sense is the other way round: 1 is a first run, and 2 is not, although it is not 0.
    Prefs::SetInt("IsFirstRunGame", 2);
    EXPECT_FALSE(data().IsFirstRunGame()) << "only 1 counts as a first run";
    data().DisenableFirstRunMainScene();
    EXPECT_FALSE(data().IsFirstRunMainScene());
    Prefs::SetInt("IsNewDress_X", 7);
    EXPECT_TRUE(data().IsNewDress("X")) << "any value but 0 is new";
}

TEST_F(GameProgressDataTest, DressRecordsUseKeysExactlyAsPassed) {
    EXPECT_EQ(data().ConnectDressKey("Princess", "Location_Shoes"), "[RolePrincess_DressLocation_Shoes]");
    EXPECT_EQ(data().ConnectHandsKey("Princess", "Location_Shoes"), "[RolePrincess_HandsLocation_Shoes]");
    data().SetDress("Princess", "Hair", "Hair_2");
    // Role names are neither trimmed nor folded to one case, so "Princess", "princess" and "
    // Princess" give three keys, the last being "[Role Princess_DressHair]".
    data().SetDress("princess", "Hair", "Hair_5");
    data().SetDress(" Princess", "Hair", "Hair_7");
    data().SetHands("Princess", "Hair", "Wand_1");
    EXPECT_EQ(data().QueryDress("Princess", "Hair"), "Hair_2");
    EXPECT_EQ(data().QueryDress("princess", "Hair"), "Hair_5");
    EXPECT_EQ(data().QueryDress(" Princess", "Hair"), "Hair_7");
    // A cleared record reads as an empty string, the same as one that was never set.
    data().ClearDress("Princess", "Hair");
    EXPECT_EQ(data().QueryDress("Princess", "Hair"), "");
    EXPECT_EQ(data().QueryHands("Princess", "Hair"), "Wand_1") << "hands and dress records are apart";
    data().ClearHands("Princess", "Hair");
    EXPECT_EQ(data().QueryHands("Princess", "Hair"), "");
}

TEST_F(GameProgressDataTest, TimeOfDayTextShowsSevenFractionDigitsOnlyWhenThereIsAFraction) {
    // The fraction counts units of 100 ns and drops the rest: 99 ns is less than one unit and
    // shows no fraction, 100 ns is one unit and gives .0000001. In the first case 3250 ms is 3 s
    // and 2,500,000 units.
    const std::pair<nanoseconds, const char*> cases[] = {
        {hours(9) + minutes(5) + milliseconds(3250), "09:05:03.2500000"},
        {hours(9) + minutes(5) + seconds(3), "09:05:03"},
        {nanoseconds(0), "00:00:00"},
        {nanoseconds(100), "00:00:00.0000001"},
        {nanoseconds(99), "00:00:00"},
        {hours(23) + minutes(59) + seconds(59) + nanoseconds(999'999'900), "23:59:59.9999999"},
    };
    for (const auto& [time, expected] : cases) EXPECT_EQ(GameProgressData::TimeOfDayText(time), expected);
}

// That local time of day on some day.
system_clock::time_point LocalTime(int hour, int minute, int second) {
    std::tm local{};
    // tm counts years from 1900, so 127 is 2027, and the month left at 0 is January.
    local.tm_year = 127;
    local.tm_mday = 2;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out daylight saving itself, so the hour stays the local hour asked for.
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local));
}

TEST_F(GameProgressDataTest, UserIdIsTheDigestOfDeviceAndTimeOfDayAndStaysUntilCleared) {
    // mktime knows whole seconds only, so the 250 ms are added afterwards. They become ".2500000"
    // in the text that is hashed.
    system_clock::time_point now = LocalTime(9, 5, 3) + milliseconds(250);
    // The clock holds `now` by reference, so adding to it below moves the time the service sees.
    data().SetWallClock([&now] { return now; });
    const std::string id = data().GetUserID();
    EXPECT_EQ(id, CryptUtils::Md5(engine::DeviceIdentifier::Get() + "09:05:03.2500000"));
    // The line above uses the same Md5 function on both sides, so the form of the id, 32
    // upper-case hex digits, is checked on its own.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{32}"))) << id;
    now += hours(1);
    // An hour has passed, yet the stored id is returned and no new one is made.
    EXPECT_EQ(data().GetUserID(), id);
    EXPECT_EQ(Prefs::GetString("GetUserID", ""), id);

    // An empty stored id counts as none, so the next call makes a new one from the moved clock,
    // now at 10:05:03.25.
    Prefs::SetString("GetUserID", "");
    EXPECT_EQ(data().GetUserID(), CryptUtils::Md5(engine::DeviceIdentifier::Get() + "10:05:03.2500000"));
}

TEST_F(GameProgressDataTest, ImagesAreSavedLoadedAndRemovedInTheDataFolder) {
    engine::Texture texture(3, 2);
    texture.Pixels().Fill({10, 20, 30, 255});
    // One odd pixel in the last column of the second row: an image that came back flipped or
    // mirrored would have it elsewhere and fail the checks below.
    texture.Pixels().At(2, 1) = {255, 0, 0, 255};
    ASSERT_TRUE(data().SaveTextureWithName(&texture, "a"));
    ASSERT_TRUE(fs::is_regular_file(folder_.Path() / "a.png"));

    std::shared_ptr<engine::Texture> loaded = data().GetTextureWithName("a");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_EQ(loaded->Pixels().At(0, 0), (engine::Pixel{10, 20, 30, 255}));
    EXPECT_EQ(loaded->Pixels().At(2, 1), (engine::Pixel{255, 0, 0, 255}));

    // A null texture is refused with false and leaves no file, as the failed load from the same
    // path shows.
    EXPECT_FALSE(data().SaveTexture(nullptr, (folder_.Path() / "b.png").string()));
    EXPECT_FALSE(data().GetTexture((folder_.Path() / "b.png").string()));
    EXPECT_TRUE(data().RemoveTextureWithName("a"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "a.png"));
    // The file is already gone, so removing it again returns false, and loading it gives a null
    // pointer.
    EXPECT_FALSE(data().RemoveTextureWithName("a"));
    EXPECT_FALSE(data().GetTextureWithName("a"));
}

}  // namespace
