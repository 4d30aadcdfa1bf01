/*
 * Drives the house ads service through a real engine loop and compares the order of its callbacks
 * with an expected journal. A test builds a service from fill rates and a seed, initialises it,
 * opens a panel and then steps frames, because part of the work, such as the did-show callback and
 * the removal of a closed panel, happens in later frames. The last test covers the attribution
 * service, which needs no engine and is judged by its state and its log.
 */
#include "sdk/DesktopAdsService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/data/Settings.h"
#include "engine/render/Font.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/world/FrameRenderer.h"
#include "sdk/AttributionService.h"
#include "sdk/ShortNotice.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// House ads on a headless engine, with every callback written to a journal.
class DesktopAdsServiceTest : public testing::Test {
  protected:
    // The members exist before this body runs, so the engine is already up when the assets are
    // registered.
    DesktopAdsServiceTest() {
        engine::Log::SetPrinting(false);
        engine::RegisterRenderAssets();
        engine::Resources::SetRoot(std::filesystem::path(ZORBLY_BINARY_DIR) / "Resources");
    }
    ~DesktopAdsServiceTest() override { engine::Log::SetPrinting(true); }

    void Record(sdk::DesktopAdsService& ads) {
        auto note = [this](const char* what) {
            // The lambda keeps the bare pointer `what`, which is fine for string literals as they
            // live as long as the program. The second string of a callback is ignored.
            return [this, what](const std::string& placeId, const std::string&) {
                journal.push_back(std::string(what) + ":" + placeId);
            };
        };
        ads.callbacks.interstitialWillShow = note("willShow");
        ads.callbacks.interstitialDidShow = note("didShow");
        ads.callbacks.interstitialDidClick = note("click");
        ads.callbacks.interstitialDidClose = note("didClose");
        ads.callbacks.bannerDidShow = note("banner");
        ads.callbacks.rewardWillOpen = note("willOpen");
        ads.callbacks.rewardDidOpen = note("didOpen");
        ads.callbacks.rewardDidAbandon = note("abandon");
        ads.callbacks.rewardGiven = note("reward");
        ads.callbacks.rewardDidClose = note("rewardClose");
    }
    void Seconds(float seconds) {
        // Seconds(kFrame) runs exactly one step: t is 0 on the first test and equals kFrame on the
        // second, which ends the loop. Seconds(0.1f) gives about six.
        for (float t = 0; t < seconds; t += kFrame) engine.Step(kFrame);
    }

    // Declared before the engine, so it is built first and destroyed last and can take in what the
    // engine logs at both ends.
    engine::LogCapture log;
    engine::Engine engine;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(DesktopAdsServiceTest, FillRatesDecideWhatIsAvailable) {
    sdk::DesktopAdsService empty({0, 0, 0}, 1);
    Record(empty);
    // With rates of 0 nothing loads, so the show calls below must do nothing at all: no panel, no
    // banner and no callback.
    empty.Initialise(0);
    EXPECT_FALSE(empty.IsInterstitialReady("1002"));
    EXPECT_FALSE(empty.IsRewardedReady());
    empty.ShowBannerAtBottom("1001");
    empty.ShowInterstitial("1002");
    EXPECT_FALSE(empty.IsBannerShown());
    EXPECT_EQ(empty.OpenPanel(), sdk::DesktopAdsService::Panel::None);
    EXPECT_TRUE(journal.empty());

    sdk::DesktopAdsService full({1, 1, 1}, 1);
    EXPECT_FALSE(full.IsRewardedReady());  // not before it starts
    full.Initialise(0);
    EXPECT_TRUE(full.IsInterstitialReady("1002"));
    EXPECT_TRUE(full.IsRewardedReady());

    // About half of the requests are filled at a rate of one half.
    int filled = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        sdk::DesktopAdsService half({0.5, 0.5, 0.5}, seed);
        half.Initialise(0);
        filled += half.IsInterstitialReady("1002");
    }
    // With 200 draws at one half the mean is 100 and the standard deviation about 7, so the limits
    // lie roughly four deviations out on either side.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

TEST_F(DesktopAdsServiceTest, AnInterstitialIsShownThenClosedByThePlayer) {
    sdk::DesktopAdsService ads({1, 1, 1}, 1);
    Record(ads);
    ads.Initialise(0);
    ads.ShowBannerAtBottom("1001");
    ads.ShowBannerAtBottom("1001");  // one strip
    EXPECT_TRUE(ads.IsBannerShown());
    ads.ShowInterstitial("1002");
    // The second banner call added no entry, and willShow is reported inside ShowInterstitial,
    // before a frame has run. The didShow entry needs the frames stepped below.
    EXPECT_EQ(journal, (Journal{"banner:1001", "willShow:1002"}));
    EXPECT_FALSE(ads.IsRewardedReady());  // one panel at a time
    EXPECT_TRUE(ads.IsFullScreenOpen());
    Seconds(0.1f);
    EXPECT_EQ(journal.back(), "didShow:1002");
    ads.ClickPanel();
    ads.ClosePanel();
    EXPECT_EQ(journal,
              (Journal{"banner:1001", "willShow:1002", "didShow:1002", "click:1002", "didClose:1002"}));
    EXPECT_FALSE(ads.IsFullScreenOpen());
    EXPECT_TRUE(ads.IsInterstitialReady("1002"));  // the next one loaded
    // ClosePanel reports the close at once, but the panel object stays until a frame has run. The
    // banner is separate and has to survive.
    Seconds(0.1f);
    EXPECT_EQ(engine::SceneObject::Find("HouseAdPanel"), nullptr);
    EXPECT_NE(engine::SceneObject::Find("Banner"), nullptr);
}

TEST_F(DesktopAdsServiceTest, TheRewardIsPaidOnlyAfterTheCountdown) {
    sdk::DesktopAdsService ads({1, 1, 1}, 1);
    Record(ads);
    ads.Initialise(0);
    ads.ShowRewarded("1003");
    Seconds(2);
    ads.ClosePanel();
    // Two seconds fall short of the countdown, so the close gives abandon in place of reward. The
    // final rewardClose comes in both cases.
    EXPECT_EQ(journal, (Journal{"willOpen:1003", "didOpen:1003", "abandon:1003", "rewardClose:1003"}));

    journal.clear();
    ads.ShowRewarded("1003");
    // The extra 0.2 seconds make sure that summing float frame times does not stop just short of
    // the end.
    Seconds(sdk::DesktopAdsService::kRewardCountdown + 0.2f);
    // The countdown stops at 0 and does not run on to about -0.2.
    EXPECT_FLOAT_EQ(ads.RewardCountdown(), 0);
    ads.ClosePanel();
    EXPECT_EQ(journal, (Journal{"willOpen:1003", "didOpen:1003", "reward:1003", "rewardClose:1003"}));
}

TEST_F(DesktopAdsServiceTest, EscapeClosesAPanelAsItsButtonDoesAndAnEarlyCloseSaysSo) {
    sdk::DesktopAdsService ads({1, 1, 1}, 1);
    Record(ads);
    ads.Initialise(0);
    // Press and release go into separate frames, so the key is up again before the next call and
    // that call counts as a new press.
    auto escape = [&] {
        engine::UiEventSystem::Current().QueueKey({engine::Key::Escape, true, false});
        Seconds(kFrame);
        engine::UiEventSystem::Current().QueueKey({engine::Key::Escape, false, false});
        Seconds(kFrame);
    };
    ads.ShowInterstitial("1002");
    Seconds(0.1f);
    escape();
    EXPECT_EQ(journal.back(), "didClose:1002");
    // An interstitial has no reward to lose, so closing it shows no notice. Only the early close
    // of the rewarded ad further down does.
    EXPECT_EQ(sdk::ShortNotice::Shown(), "");

    journal.clear();
    ads.ShowRewarded("1003");
    Seconds(1);
    escape();
    EXPECT_EQ(journal, (Journal{"willOpen:1003", "didOpen:1003", "abandon:1003", "rewardClose:1003"}));
    EXPECT_EQ(sdk::ShortNotice::Shown(), "No reward: the video was closed early");

    journal.clear();
    ads.ShowRewarded("1003");
    Seconds(sdk::DesktopAdsService::kRewardCountdown + 0.2f);
    escape();
    EXPECT_EQ(journal, (Journal{"willOpen:1003", "didOpen:1003", "reward:1003", "rewardClose:1003"}));
}

TEST_F(DesktopAdsServiceTest, TheCountdownStaysOnOneLineInItsWidth) {
    sdk::DesktopAdsService ads({1, 1, 1}, 1);
    ads.Initialise(0);
    ads.ShowRewarded("1003");
    Seconds(sdk::DesktopAdsService::kRewardCountdown + 0.2f);
    auto* countdown = engine::SceneObject::Find("Countdown")->GetComponent<engine::UiLabel>();
    // The time has run out here, so the label holds its finished sentence and not a number of
    // seconds.
    EXPECT_EQ(countdown->text, "Reward earned! Close to collect it");
    EXPECT_FALSE(countdown->wrap);
    // The 0.01 allows for float rounding. The font size check after it keeps the text from being
    // made to fit by shrinking it to 20 or less.
    EXPECT_LE(countdown->preferredWidth(), countdown->rectTransform().width() + 0.01f);
    EXPECT_GT(countdown->fontSize, 20);
}

// A paragraph that wraps never strands its last word (or, in Chinese, its last few characters) on a
// line of its own.
TEST_F(DesktopAdsServiceTest, TheCardTextsWrapWithoutALoneWordOnALine) {
    // The settings are shared by the whole process, so a copy is kept and put back at the end.
    // Otherwise later tests would run in Chinese.
    const engine::Settings before = engine::Settings::Current();
    for (const char* language : {"English", "Chinese"}) {
        // The language has to be set before the panel is opened, since its texts are chosen for
        // the current language.
        engine::Settings::SetCurrent(
            engine::Settings::FromJson(std::string("{\"language\": \"") + language + "\"}", "test"));
        sdk::DesktopAdsService ads({1, 1, 1}, 1);
        ads.Initialise(0);
        ads.ShowRewarded("1003");
        for (const char* name : {"Headline", "Body"}) {
            const auto* label = engine::SceneObject::Find(name)->GetComponent<engine::UiLabel>();
            // Breaks the text again with the label's own font, size and width. It is decoded to
            // code points first, so the sizes below count characters and not UTF-8 bytes.
            const std::vector<engine::TextLine> lines =
                engine::LayoutText(*label->font(), engine::DecodeUtf8(label->text), label->fontSize,
                                   label->rectTransform().width());
            for (const engine::TextLine& line : lines) {
                // A text that fits on one line has no last word to strand.
                if (lines.size() == 1) break;
                SCOPED_TRACE(testing::Message() << language << " " << name << ": " << label->text);
                // The rule follows the text and not the language. With spaces, each line must hold
                // at least two words, so a last line of just "now" fails. Without spaces, each
                // line needs five characters or more.
                const bool spaced = label->text.find(' ') != std::string::npos;
                if (spaced) {
                    EXPECT_NE(line.text.find(U' '), std::u32string::npos) << "a line of one word";
                } else {
                    EXPECT_GT(line.text.size(), 4u) << "a line of a few characters";
                }
            }
        }
        ads.ClosePanel();
        // Without this step the next round could find the labels of the old card by name and check
        // the wrong language.
        Seconds(kFrame);  // the card goes at the end of the frame
    }
    engine::Settings::SetCurrent(before);
}

TEST_F(DesktopAdsServiceTest, AHandlerMayEmptyItsOwnSlot) {
    sdk::DesktopAdsService ads({1, 1, 1}, 1);
    ads.Initialise(0);
    int closes = 0;
    ads.callbacks.interstitialDidClose = [&](const std::string&, const std::string&) {
        ++closes;
        // This empties the slot while its handler is still running, so it comes after the count:
        // the captured references may be gone once the slot is cleared.
        ads.callbacks.interstitialDidClose = nullptr;
    };
    ads.ShowInterstitial("1002");
    ads.ClosePanel();
    // The second round closes with an empty slot, which the service has to skip, so the count
    // stays at 1.
    ads.ShowInterstitial("1002");
    ads.ClosePanel();
    EXPECT_EQ(closes, 1);
}

TEST(AttributionServiceTest, StartsWithTheKeyButNeverWritesIt) {
    engine::LogCapture log;
    engine::Log::SetPrinting(false);
    const std::string key = "Tn4vXb7LqRs2MdKe9WpYcA";
    sdk::DesktopAttributionService attribution;
    attribution.SetDeveloperKey(key);
    attribution.SetAppId("com.vemora.tkpw.appgo");
    attribution.Initialise(key, "MiniGame");
    EXPECT_TRUE(attribution.started());
    EXPECT_TRUE(log.Contains("attribution: started for com.vemora.tkpw.appgo, callbacks to MiniGame"));

    sdk::DesktopAttributionService unkeyed;
    unkeyed.Initialise("", "MiniGame");
    EXPECT_FALSE(unkeyed.started());
    sdk::DesktopAttributionService odd;
    // Ten characters, two of them neither letter nor digit, so the key fails on both length and
    // content.
    odd.Initialise("short-key!", "MiniGame");
    EXPECT_TRUE(log.Contains("attribution: the developer key is not 22 letters and digits"));
    // Goes through every captured entry, so a key that slips into any message fails the test,
    // including the complaint about the odd key itself.
    for (const engine::LogEntry& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find(key), std::string::npos);
        EXPECT_EQ(entry.text.find("short-key!"), std::string::npos);
    }
    engine::Log::SetPrinting(true);
}

}  // namespace
