#include "app/HotfixManager.h"

#include <fstream>
#include <regex>

#include "board/BoardFixture.h"
#include "board/level/LevelFile.h"
#include "bundles/AssetsBundleManager.h"
#include "bundles/AssetsBundlePathSetting.h"
#include "bundles/BundleArchive.h"
#include "engine/SceneObject.h"
#include "engine/data/Paths.h"
#include "engine/data/Settings.h"
#include "play/MiniGame.h"
#include "scripting/Bindings.h"
#include "scripting/Ed25519.h"
#include "support/TempFolder.h"

namespace {

using engine::LogLevel;
using scripting::Ed25519;

// A board with the "ConfigData" bundle of a content update in a fresh data folder, and a key pair
// whose public half is the hotfix key of the settings.
class HotfixManagerTest : public BoardTest {
  protected:
    // The bundle path used by Ship derives from the data paths, so these are redirected into the
    // temporary folder first. A fresh key pair for each test means no key has to be kept with the
    // sources.
    HotfixManagerTest() {
        engine::Paths::SetPersistentDataPath(folder.Path() / "data");
        engine::Paths::SetDataPath(folder.Path() / "content");
        std::string error;
        keys = Ed25519::Generate(error).value();
        UseKey(keys.publicKey);
    }
    // Runs before the destructor of BoardTest, so the slots are emptied while the base fixture
    // still stands. A slot left filled would carry its override into the next test.
    ~HotfixManagerTest() override {
        for (scripting::OverrideSlot* slot : scripting::OverrideSlot::All()) slot->Clear();
        AssetsBundleManager::UnloadAllBundles();
        engine::Settings::SetCurrent(engine::Settings());
        engine::Paths::ResetOverrides();
    }

    // Replaces the settings as a whole, so anything set earlier, such as a memory cap, is dropped.
    // An empty string stands for settings without a key.
    static void UseKey(const std::string& publicKey) {
        engine::Settings::SetCurrent(
            engine::Settings::FromJson("{\"hotfixPublicKey\": \"" + publicKey + "\"}", "test"));
    }
    // Signing with a key other than `keys` gives a well-formed signature that the configured
    // public key does not accept.
    std::string SignatureOf(const std::string& text, const Ed25519::KeyPair& by) const {
        std::string error;
        return Ed25519::Sign(text, by.privatePem, error).value();
    }
    // Packs the bundle with `config` as "HotfixConfig" (none when empty) and `signature` as
    // "HotfixConfig.sig" (none when empty).
    void Ship(const std::string& config, const std::string& signature) const {
        // Starts from an empty source folder, otherwise a configuration or signature from an
        // earlier case would be packed again and the "unsigned" and "no configuration" cases would
        // test nothing.
        const std::filesystem::path source = folder.Path() / "source";
        std::filesystem::remove_all(source);
        folder.Write("source/LevelInfo.xml", "<LevelInfos/>");
        if (!config.empty()) folder.Write("source/HotfixConfig.xml", config);
        if (!signature.empty()) folder.Write("source/HotfixConfig.sig.txt", signature);
        ASSERT_EQ(BundleArchive::Pack(source.string(), AssetsBundlePathSetting::ConfigDataFilePath()), "");
        // A bundle that is still loaded would hide the file just packed, so the next load has to
        // open it afresh.
        AssetsBundleManager::UnloadAllBundles();
    }
    void ShipSigned(const std::string& config) const { Ship(config, SignatureOf(config, keys)); }
    // Each call creates another host object with its own manager. The reference stays valid as
    // long as that scene object lives, and tests use it to run further chunks in the same script
    // environment.
    HotfixManager& FixMethod() {
        HotfixManager* manager = engine::SceneObject::Create("_LibraryHost_")->AddComponent<HotfixManager>();
        manager->FixMethod();
        return *manager;
    }

    testing_support::TempFolder folder;
    Ed25519::KeyPair keys;
};

// The loader writes "hotfix(GameCore, 'Move', " in front of the attribute text, so the unmatched
// bracket after "end" closes that call. A direction and its opposite add up to 10, which is why
// "10 - direction" reverses a swipe.
const std::string kMoveAndSave =
    "<HotfixConfig><GameCore>"
    "<Move Fun=\"function(self, direction) base(self):Move(10 - direction) end)\"/>"
    "<SaveLevelInfo Fun=\"function(self, levelIndex, ...)"
    " Log.Info('saved ' .. levelIndex .. ' with ' .. select('#', ...) .. ' more') end)\"/>"
    "</GameCore></HotfixConfig>";

// One SaveLevelInfo element covers both C++ overloads, and the variable arguments show which one
// was called: a list counts as one more argument, while 3, 3 and an empty optional count as three,
// because select('#') counts a nil too.
TEST_F(HotfixManagerTest, SignedConfigurationChangesMoveAndBothSaveLevelInfoOverloads) {
    ShipSigned(kMoveAndSave);
    FixMethod();
    EXPECT_TRUE(log.Contains(
        LogLevel::Info,
        "hotfix(GameCore, 'Move', function(self, direction) base(self):Move(10 - direction) end)"));

    auto core = MakeBoard({"...", "R..", "..B"});
    // Up is played as Down, so the red ball drops from the middle row to the bottom one. The Left
    // below is played as Right and moves it from column 0 to column 1, where the blue ball stops
    // it.
    core->Move(Direction::Up);  // the override swipes the other way, through the original body
    EXPECT_EQ(Draw(*core), (Drawing{"...", "...", "R.B"}));
    core->Move(Direction::Left);
    EXPECT_EQ(Draw(*core), (Drawing{"...", "...", ".RB"})) << "played as Right";

    core->SaveLevelInfo(7, std::vector<int>{8, 4});
    core->SaveLevelInfo(8, 3, 3, std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saved 7 with 1 more"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saved 8 with 3 more"));
    // The override does not call base(self), so the original body that would write the level file
    // does not run.
    EXPECT_FALSE(std::filesystem::exists(LevelFilePath(engine::Paths::DataPath(), 7)));
    EXPECT_FALSE(std::filesystem::exists(LevelFilePath(engine::Paths::DataPath(), 8)));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "script"));
}

// Each case changes one thing about a shipment that would otherwise install, or ships no methods
// at all. The expected log level separates a plain absence (Info) and a missing key (Warning) from
// a signature that is missing or does not hold (Error).
TEST_F(HotfixManagerTest, ConfigurationsThatInstallNothingSayWhy) {
    std::string error;
    const Ed25519::KeyPair stranger = Ed25519::Generate(error).value();
    std::string tampered = kMoveAndSave;
    // 14 is the length of "10 - direction". The changed text is still a valid script, so the old
    // signature is the sole reason for turning it down.
    tampered.replace(tampered.find("10 - direction"), 14, "direction + 0");
    const struct {
        const char* name;
        std::string config, signature, publicKey;
        LogLevel level;
        const char* reason;
    } cases[] = {
        {"declaration first", "<?xml version=\"1.0\"?>" + kMoveAndSave,
         SignatureOf("<?xml version=\"1.0\"?>" + kMoveAndSave, keys), keys.publicKey, LogLevel::Info,
         nullptr},
        {"unsigned", kMoveAndSave, "", keys.publicKey, LogLevel::Error,
         "HotfixConfig: unsigned, ConfigData holds no HotfixConfig.sig; script overrides are not installed"},
        {"tampered", tampered, SignatureOf(kMoveAndSave, keys), keys.publicKey, LogLevel::Error,
         "HotfixConfig: the signature does not match the text; script overrides are not installed"},
        {"signed by another key", kMoveAndSave, SignatureOf(kMoveAndSave, stranger), keys.publicKey,
         LogLevel::Error, "HotfixConfig: the signature does not match the text"},
        {"signature garbled", kMoveAndSave, "not base64", keys.publicKey, LogLevel::Error,
         "HotfixConfig: the signature is not base64 of 64 bytes"},
        {"no key in the settings", kMoveAndSave, SignatureOf(kMoveAndSave, keys), "", LogLevel::Warning,
         "HotfixConfig: no hotfix public key in the settings; script overrides are not installed"},
        {"no configuration", "", "", keys.publicKey, LogLevel::Info,
         "HotfixConfig: none in ConfigData; no script overrides"},
        {"no methods, no key, no signature", "<HotfixConfig><GameCore/></HotfixConfig>", "", "",
         LogLevel::Info, nullptr},
    };
    for (const auto& c : cases) {
        // The cases share one log, so without clearing it a message from an earlier case could
        // satisfy a later one.
        log.Clear();
        Ship(c.config, c.signature);
        UseKey(c.publicKey);
        FixMethod();
        EXPECT_FALSE(GameCore::__Hotfix0_Move) << c.name;
        EXPECT_FALSE(GameCore::__Hotfix1_SaveLevelInfo) << c.name;
        // A null reason demands complete silence. It applies to the correctly signed text with an
        // XML declaration, whose methods are not picked up, and to a configuration without
        // methods, which needs neither key nor signature.
        if (c.reason)
            EXPECT_TRUE(log.Contains(c.level, c.reason)) << c.name;
        else
            EXPECT_TRUE(log.Entries().empty()) << c.name << ": a valid configuration without overrides";
        EXPECT_FALSE(log.Contains(LogLevel::Info, "hotfix(GameCore")) << c.name << ": no chunk ran";
    }
}

// Two nil arguments tell the elements apart: the first would answer false, the second answers
// true. The pair of real balls then gets false from the second as well.
TEST_F(HotfixManagerTest, OfTwoElementsForOneMethodTheLaterWins) {
    ShipSigned(
        "<HotfixConfig><GameCore>"
        "<NextTo Fun=\"function(self, a, b) return false end)\"/>"
        "<NextTo Fun=\"function(self, a, b) return a == nil and b == nil end)\"/>"
        "</GameCore></HotfixConfig>");
    FixMethod();
    auto core = MakeBoard({"R..B"});
    EXPECT_TRUE(core->NextTo(nullptr, nullptr));
    EXPECT_FALSE(core->NextTo(core->RedBall.get(), core->BlueBall.get()));
}

// A "ctor" element fills the constructor slots of its class. For GameCore that is two slots, one
// per overload, from a single element.
TEST_F(HotfixManagerTest, PlayScreenMethodsAndConstructorsAreReachedByElementName) {
    ShipSigned(
        "<HotfixConfig>"
        "<MiniGame><OnFinish Fun=\"function(self) end)\"/><ctor Fun=\"function(self) end)\"/></MiniGame>"
        "<GameCore><ctor Fun=\"function(self, x, y) end)\"/></GameCore>"
        "</HotfixConfig>");
    FixMethod();
    EXPECT_TRUE(MiniGame::__Hotfix0_OnFinish);
    EXPECT_TRUE(MiniGame::_c__Hotfix0_ctor);
    EXPECT_TRUE(GameCore::_c__Hotfix0_ctor);
    EXPECT_TRUE(GameCore::_c__Hotfix1_ctor);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "script"));
}

// The first five texts parse once the loader has put its call around them and fail while running.
// The sixth lacks the closing bracket and does not parse, and the seventh has no Fun attribute at
// all. The seven chunks give seven log entries, and the NextTo element after them is still
// installed.
TEST_F(HotfixManagerTest, ChunksThatFailOrTryToEscapeAreLoggedAndTheNextMethodIsInstalled) {
    const char* failing[][2] = {
        {"Init", "os.execute('touch escaped'))"},
        {"InitBg", "io.open('/etc/passwd'))"},
        {"ResetSize", "require('os'))"},
        {"InitStaticCore", "load(string.dump(function() end))())"},
        {"RefreshBg", "(function() while true do end end)())"},
        {"ResetTempInfo", "function(self) end"},
        {"SaveTempInfo", nullptr},
    };
    std::string config = "<HotfixConfig><GameCore>";
    for (const auto& [method, fun] : failing)
        config += "<" + std::string(method) + (fun ? " Fun=\"" + std::string(fun) + "\"" : "") + "/>";
    config += "<NextTo Fun=\"function(self, a, b) return true end)\"/></GameCore></HotfixConfig>";
    ShipSigned(config);
    FixMethod();

    // Find returns the slots of all overloads of a method. Dereferencing the first and testing it
    // as a bool tells whether an override is in it.
    for (const auto& [method, fun] : failing)
        EXPECT_FALSE(*scripting::OverrideSlot::Find("GameCore", method).front()) << method;
    EXPECT_EQ(log.Count("script chunk \"chunk\""), std::size(failing));
    // Comes from the endless loop given for RefreshBg, which would otherwise hang the test.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "instruction budget exceeded"));
    EXPECT_TRUE(GameCore::__Hotfix0_NextTo);
    // The path is relative to the working directory, where the touch command would have left its
    // file.
    EXPECT_FALSE(std::filesystem::exists("escaped"));
}

// A script keeps the board and a ball of one level and touches them in the next.
TEST_F(HotfixManagerTest, ObjectsKeptPastTheirLevelRaiseACatchableErrorAndTheGamePlaysOn) {
    // The script stores the board and its red ball in globals during the first NextTo call.
    // Because of "or", later calls keep those first objects, even after they are destroyed, since
    // a dead handle is still not nil.
    ShipSigned(
        "<HotfixConfig><GameCore><NextTo Fun=\"function(self, a, b)"
        " keptBoard = keptBoard or self; keptBall = keptBall or self.RedBall;"
        " return base(self):NextTo(a, b) end)\"/></GameCore></HotfixConfig>");
    HotfixManager& manager = FixMethod();
    auto core = MakeBoard({"R.B"});
    EXPECT_FALSE(core->NextTo(core->RedBall.get(), core->BlueBall.get()));
    // Checks that the handles work while the level lives: the one-row board puts the ball at
    // IndexY 0 and has 3 columns. Without this, the failures below could have another cause.
    ASSERT_TRUE(manager.LuaEnv()->Run("assert(keptBall.IndexY == 0 and keptBoard.Column == 3)", "chunk"));

    core->RemoveAllItems();  // the next level empties the board first
    const char* onTheBall[] = {"return keptBall.IndexX", "keptBall.IndexX = 1", "keptBall:SaveTmepIndex()",
                               "return keptBoard:NextTo(keptBall, nil)"};
    // Reads, writes, method calls and passing the ball as an argument must all raise the error,
    // since each could otherwise reach freed memory.
    for (const char* access : onTheBall) {
        log.Clear();
        EXPECT_FALSE(manager.LuaEnv()->Run(access, "chunk")) << access;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the object was destroyed")) << access;
    }
    // Destroys the board itself, so now the kept board handle must fail too. The chunk catches
    // both errors with pcall, and so Run succeeds here where it failed above.
    core.reset();
    ASSERT_TRUE(manager.LuaEnv()->Run(
        "for _, f in ipairs({function() return keptBoard.Line end, function() keptBoard:Move(8) end}) do"
        "  local ok, e = pcall(f); assert(not ok and e:find('GameCore.+destroyed'), e) end",
        "chunk"));

    // The override is still installed and runs on the new board, although its globals point to
    // dead objects, because it passes on just self, a and b.
    auto next = MakeBoard({"R..", "..B"});
    EXPECT_FALSE(next->NextTo(next->RedBall.get(), next->BlueBall.get()));
    next->Move(Direction::Right);
    // Ten frames of 0.1 s give the swipe a full second to finish before the board is drawn.
    Frames(10, 0.1f);
    EXPECT_EQ(Draw(*next), (Drawing{"..R", "..B"}));
}

// Doubling a one-byte string 40 times would need 2^40 bytes, so the script hits either cap long
// before its loop ends. The first case leaves the setting out and gets the default of 64 MiB; the
// second sets 4 MiB.
TEST_F(HotfixManagerTest, ScriptsRunUnderTheMemoryCapOfTheSettings) {
    const struct {
        std::string settings;
        const char* cap;
    } cases[] = {
        {"", "memory cap of 67108864 bytes"},
        {", \"luaMemoryCap\": 4194304", "memory cap of 4194304 bytes"},
    };
    ShipSigned(
        "<HotfixConfig><GameCore><NextTo Fun=\"function(self, a, b)"
        " local s = 'x' for i = 1, 40 do s = s .. s end end)\"/></GameCore></HotfixConfig>");
    for (const auto& c : cases) {
        engine::Settings::SetCurrent(engine::Settings::FromJson(
            "{\"hotfixPublicKey\": \"" + keys.publicKey + "\"" + c.settings + "}", "test"));
        // Needs a new manager for each case, created after the settings that carry its cap. The
        // signed bundle is the same for both, as the key does not change.
        HotfixManager& manager = FixMethod();
        auto core = MakeBoard({"RB"});
        log.Clear();
        EXPECT_FALSE(core->NextTo(core->RedBall.get(), core->BlueBall.get())) << c.cap;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.cap)) << c.cap;
        // The bound is the larger cap, 64 MiB, for both cases.
        EXPECT_LE(manager.LuaEnv()->memoryInUse(), 64u << 20);
    }
}

// The hotfix loader finds slots by their names; the bindings route script calls through them.
TEST(HotfixSlotNamesTest, EverySlotIsFoundByItsMethodAndEveryBoundMethodUsesItsOwnSlot) {
    const std::regex slotName(R"((?:_c)?__Hotfix\d+_(\w+))");
    const auto bindings = HotfixManager::ScriptBindings();
    for (const std::string className : {"GameCore", "MiniGame"}) {
        int slots = 0;
        for (scripting::OverrideSlot* slot : scripting::OverrideSlot::All()) {
            std::smatch name;
            if (slot->className() != className) continue;
            ++slots;
            ASSERT_TRUE(std::regex_match(slot->slotName(), name, slotName)) << slot->slotName();
            const auto found = scripting::OverrideSlot::Find(className, name[1]);
            EXPECT_NE(std::find(found.begin(), found.end(), slot), found.end()) << slot->slotName();
        }
        // Guards against a loop that matched no slots and so checked nothing.
        EXPECT_GT(slots, 20) << className;
        const scripting::ClassBinding* binding = bindings->Find(className);
        ASSERT_NE(binding, nullptr) << className;
        for (const auto& [method, overloads] : binding->methods()) {
            for (const scripting::CallableBinding& overload : overloads) {
                ASSERT_NE(overload.slot, nullptr) << className << "." << method;
                std::smatch name;
                EXPECT_EQ(overload.slot->className(), className) << method;
                // The match comes first because name[1] holds the method only after it succeeded.
                EXPECT_TRUE(std::regex_match(overload.slot->slotName(), name, slotName) && name[1] == method)
                    << className << "." << method << " goes through " << overload.slot->slotName();
            }
        }
    }
}

}  // namespace
