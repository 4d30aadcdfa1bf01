/*
 * Plays the part of an ad network inside the game: random draws decide which ads are available,
 * engine UI objects show them, and the shared callbacks report what happens. Initialise has to
 * come first, because until then no banner shows and nothing is ready. A show request spends the
 * loaded ad and opens a panel under one overlay. The panel's clock and buttons then call back into
 * the service, and ClosePanel settles the outcome and draws for the next ad. Panel objects can
 * outlive the service for a while, so their clock and listeners check a weak life token before
 * they touch it.
 */
#include "sdk/DesktopAdsService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "sdk/ShortNotice.h"

namespace sdk {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// Drives an open panel: the shown call in the frame after it opened, then the reward countdown;
// Escape closes it as its close button does.
class HouseAdsPanelClock : public engine::Component {
  public:
    // The service pointer is raw and may be used only after the token has been checked, since this
    // component belongs to the panel and not to the service.
    HouseAdsPanelClock(DesktopAdsService* service, std::weak_ptr<bool> life)
        : service_(service), life_(std::move(life)) {}
    void Start() override {
        if (!life_.expired()) service_->OnPanelShown();
    }
    void Update() override {
        if (life_.expired()) return;
        service_->Tick(engine::Time::unscaledDeltaTime());
        // Runs after Tick, so an Escape in the frame that brings the countdown to zero still earns
        // the reward.
        if (engine::Keyboard::GetKeyDown(engine::Key::Escape)) service_->ClosePanel();
    }

  private:
    DesktopAdsService* service_;
    std::weak_ptr<bool> life_;
};

namespace {

constexpr const char* kAtlas = "UI/UIAtlas/Game";

// The house ads speak the game's language, the "language" of the settings (only "Chinese" counts).
struct AdText {
    const char* english;
    const char* chinese;
};
constexpr AdText kBadge{"AD", "广告"};
constexpr AdText kBanner{"Zorbly: a new puzzle every day!", "Zorbly：每天都有新谜题！"};
constexpr AdText kRewardedHeadline{"Watch and earn", "看视频，领奖励"};
constexpr AdText kInterstitialHeadline{"Thanks for playing!", "感谢游玩！"};
// A line each sentence, so neither wraps with a word left over.
constexpr AdText kBody{"Two balls, one swipe at a time.\nNew levels with every update.",
                       "两个球，一次滑一步。\n每次更新都有新关卡。"};
constexpr AdText kRewardEarned{"Reward earned! Close to collect it", "奖励到手！关闭即可领取"};
// Used as a printf format by CountdownText, so both languages must keep exactly one %d.
constexpr AdText kRewardIn{"Reward in %d s", "%d 秒后获得奖励"};
constexpr AdText kClosedEarly{"No reward: the video was closed early", "没有奖励：视频提前关闭了"};

// Reads the setting on every call, so a language change reaches the next text that is built. The
// comparison ignores case: "Chinese" and "CHINESE" both count. The lambda takes an unsigned char
// because tolower is undefined for negative char values.
bool SpeaksChinese() {
    std::string language = engine::Settings::Current().Language();
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language == "chinese";
}

const char* Say(const AdText& text) {
    return SpeaksChinese() ? text.chinese : text.english;
}

constexpr int kOverlaySortOrder = 1000;  // above every game canvas
const Color kPlum(0.17f, 0.11f, 0.29f, 1);

// Returns null when the atlas does not load, so callers must check the sprite before they read
// anything from it.
std::shared_ptr<engine::Sprite> GameSprite(std::string_view name) {
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(kAtlas);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

engine::UiRect& AddRect(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                        Vec2 position) {
    auto* rect = object.AddComponent<engine::UiRect>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

// A centred child of `parent` with a picture.
engine::UiImage& AddPicture(SceneObject& parent, const char* name, const char* sprite, Vec2 size,
                            Vec2 position, Color color = Color::White()) {
    SceneObject* object = SceneObject::Create(name, &parent.transform());
    AddRect(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* image = object->AddComponent<engine::UiImage>();
    image->SetSprite(GameSprite(sprite));
    image->color = color;
    // A sprite with a border is drawn sliced, which keeps its corners in shape when it is
    // stretched to the requested size.
    if (image->sprite() && image->sprite()->Border().Any()) image->type = engine::UiImageType::Sliced;
    return *image;
}

engine::UiLabel& AddText(SceneObject& parent, const char* name, const std::string& text, float fontSize,
                         Vec2 size, Vec2 position, Color color) {
    SceneObject* object = SceneObject::Create(name, &parent.transform());
    AddRect(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* label = object->AddComponent<engine::UiLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    // Labels take no taps, so a tap on the text is left to the picture behind it, which carries
    // the button.
    label->raycastTarget = false;
    return *label;
}

constexpr float kCountdownWidth = 540;
constexpr float kCountdownFontSize = 32;

// Rounds up, so the text never promises 0 seconds while time is left: 4.2 reads as 5 and 0.1 as 1.
// Only at zero does it change to the earned message.
std::string CountdownText(float remaining) {
    if (remaining <= 0) return Say(kRewardEarned);
    char text[64];
    std::snprintf(text, sizeof text, Say(kRewardIn), static_cast<int>(std::ceil(remaining)));
    return text;
}

// One line, never a lone word wrapped under the rest.
void ShowCountdown(engine::UiLabel& label, float remaining) {
    label.text = CountdownText(remaining);
    // Passes the full font size each time because the text changes length, for instance when the
    // countdown gives way to the earned message.
    label.FitOnOneLine(kCountdownWidth, kCountdownFontSize);
}

}  // namespace

DesktopAdsService::DesktopAdsService(engine::AdFillRates fill, uint32_t seed) : fill_(fill), random_(seed) {}

DesktopAdsService::~DesktopAdsService() {
    // The token goes first, so a button or clock that still runs before the overlay is gone finds
    // it expired. The banner and the panel are children of the overlay and go with it.
    life_.reset();
    if (SceneObject* overlay = overlay_.get()) engine::Object::Destroy(overlay);
}

// The draw lies in [0, 1) and must be below the rate, so a rate of 0 never fills and a rate of 1
// always does. Each call advances the generator, so with a fixed seed the order of calls decides
// the results.
bool DesktopAdsService::Draw(double fillRate) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < fillRate;
}

std::string DesktopAdsService::Initialise(int zone) {
    initialised_ = true;
    // Both draws come before the handler runs, so a handler that asks for readiness already gets
    // the real answer.
    interstitialLoaded_ = Draw(fill_.interstitial);
    rewardedLoaded_ = Draw(fill_.rewarded);
    const std::string status = "house ads ready for zone " + std::to_string(zone);
    // Works on a copy, so the handler stays alive even if it replaces the callback while it runs.
    AdsInitHandler handler = callbacks.sdkInitFinish;
    if (handler) handler(true, status);
    return status;
}

// Builds the root on the first show and whenever the reference is empty. The banner and the panels
// share it, and it survives scene changes.
SceneObject& DesktopAdsService::EnsureOverlay() {
    if (!overlay_) {
        SceneObject* root = SceneObject::Create("_HouseAds_");
        root->KeepAcrossScenes();
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {720, 1280};
        canvas->matchWidthOrHeight = 0.5f;
        canvas->sortOrder = kOverlaySortOrder;
        overlay_ = root;
    }
    return *overlay_;
}

void DesktopAdsService::ShowBannerAtBottom(const std::string& placeId) {
    // The draw is tested last, so calls before Initialise or with a banner already up use no
    // random number. A failed draw leaves no banner, and the next call draws again.
    if (!initialised_ || banner_ || !Draw(fill_.banner)) return;
    SceneObject* strip = SceneObject::Create("Banner", &EnsureOverlay().transform());
    AddRect(*strip, {0, 0}, {1, 0}, {0.5f, 0}, {0, 96}, {0, 0});
    auto* backing = strip->AddComponent<engine::UiImage>();
    backing->color = kPlum;
    backing->SetSprite(GameSprite("mask"));
    strip->AddComponent<engine::UiButton>()->onClick.AddListener(
        [this, placeId, life = std::weak_ptr<bool>(life_)] {
            if (!life.expired()) Raise(callbacks.bannerDidClick, placeId, "");
        });
    AddPicture(*strip, "Badge", "panel", {64, 40}, {-290, 0}, Color(1, 0.82f, 0.25f, 1)).raycastTarget =
        false;
    AddText(*strip, "BadgeText", Say(kBadge), 24, {64, 40}, {-290, 0}, kPlum);
    // On the 720-unit reference width the badge spans -322 to -258 and this text -220 to 300, so
    // the two stay apart.
    AddText(*strip, "Text", Say(kBanner), 30, {520, 80}, {40, 0}, Color::White());
    banner_ = strip;
    Raise(callbacks.bannerDidShow, placeId, "");
}

bool DesktopAdsService::IsBannerShown() const {
    return static_cast<bool>(banner_);
}

// Answers the same for every place, since one loaded ad serves them all. An open panel of either
// kind makes it false.
bool DesktopAdsService::IsInterstitialReady(const std::string& placeId) {
    return initialised_ && interstitialLoaded_ && panel_ == Panel::None;
}

bool DesktopAdsService::IsRewardedReady() {
    return initialised_ && rewardedLoaded_ && panel_ == Panel::None;
}

void DesktopAdsService::ShowInterstitial(const std::string& placeId) {
    if (!IsInterstitialReady(placeId)) {
        engine::Log::Info("house ads: no interstitial to show at " + placeId);
        return;
    }
    // Spent before the callback, so a handler that asks again is told no. The panel itself is not
    // open yet at that point, and IsFullScreenOpen still says false.
    interstitialLoaded_ = false;
    Raise(callbacks.interstitialWillShow, placeId, "");
    OpenFullScreen(Panel::Interstitial, placeId);
}

void DesktopAdsService::ShowRewarded(const std::string& placeId) {
    if (!IsRewardedReady()) {
        engine::Log::Info("house ads: no rewarded video to show at " + placeId);
        return;
    }
    rewardedLoaded_ = false;
    Raise(callbacks.rewardWillOpen, placeId, "");
    OpenFullScreen(Panel::Rewarded, placeId);
}

void DesktopAdsService::OpenFullScreen(Panel kind, const std::string& placeId) {
    panel_ = kind;
    panelPlaceId_ = placeId;
    // An interstitial has nothing to wait for, so its countdown starts at zero and Tick leaves it
    // alone.
    countdown_ = kind == Panel::Rewarded ? kRewardCountdown : 0;

    SceneObject* panel = SceneObject::Create("HouseAdPanel", &EnsureOverlay().transform());
    AddRect(*panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* dim = panel->AddComponent<engine::UiImage>();  // catches every tap meant for the game
    dim->SetSprite(GameSprite("mask"));
    dim->color = Color(0.05f, 0.03f, 0.1f, 0.78f);
    // The clock sits on the panel itself, so it is destroyed together with it.
    panel->AddComponent<HouseAdsPanelClock>(this, life_);

    SceneObject& card = *AddPicture(*panel, "Card", "panel", {600, 720}, {0, 20}).sceneObject();
    card.AddComponent<engine::UiButton>()->onClick.AddListener([this, life = std::weak_ptr<bool>(life_)] {
        if (!life.expired()) ClickPanel();
    });
    AddPicture(card, "Logo", "logo", {468, 162}, {0, 220}).raycastTarget = false;
    AddText(card, "Headline", Say(kind == Panel::Rewarded ? kRewardedHeadline : kInterstitialHeadline), 44,
            {540, 64}, {0, 70}, kPlum);
    AddText(card, "Body", Say(kBody), 30, {520, 140}, {0, -40}, Color(0.35f, 0.3f, 0.45f, 1));
    if (kind == Panel::Rewarded)
        ShowCountdown(AddText(card, "Countdown", "", kCountdownFontSize, {kCountdownWidth, 60}, {0, -220},
                              Color(0.9f, 0.3f, 0.4f, 1)),
                      countdown_);

    // Centred at (270, 330) on a card that reaches 300 by 360 from its middle, the 84-unit button
    // sticks out 12 units past the top right corner.
    SceneObject& close = *AddPicture(card, "Close", "btn_close", {84, 84}, {270, 330}).sceneObject();
    close.AddComponent<engine::UiButton>()->onClick.AddListener([this, life = std::weak_ptr<bool>(life_)] {
        if (!life.expired()) ClosePanel();
    });
    panelObject_ = panel;
}

// Called from the clock's Start rather than from OpenFullScreen, so the show request has returned
// before the game hears of it. With no panel open it raises nothing.
void DesktopAdsService::OnPanelShown() {
    if (panel_ == Panel::Interstitial) Raise(callbacks.interstitialDidShow, panelPlaceId_, "");
    if (panel_ == Panel::Rewarded) Raise(callbacks.rewardDidOpen, panelPlaceId_, "");
}

void DesktopAdsService::Tick(float unscaledDt) {
    if (panel_ != Panel::Rewarded || countdown_ <= 0) return;
    // Clamped so that it ends at exactly zero, which ClosePanel reads as earned. From 5, a frame
    // of 0.25 s leaves 4.75, still shown as 5.
    countdown_ = std::max(0.0f, countdown_ - unscaledDt);
    if (!panelObject_) return;
    for (engine::UiLabel* text : panelObject_->GetComponentsInChildren<engine::UiLabel>())
        if (text->sceneObject()->name() == "Countdown") ShowCountdown(*text, countdown_);
}

DesktopAdsService::Panel DesktopAdsService::OpenPanel() const {
    return panel_;
}

// A click is only reported: the panel stays open and the countdown goes on.
void DesktopAdsService::ClickPanel() {
    if (panel_ == Panel::Interstitial) Raise(callbacks.interstitialDidClick, panelPlaceId_, "");
    if (panel_ == Panel::Rewarded) Raise(callbacks.rewardDidClick, panelPlaceId_, "");
}

void DesktopAdsService::ClosePanel() {
    // A second close, such as Escape after the button, ends here, so the callbacks below run once
    // for each panel.
    if (panel_ == Panel::None) return;
    // The outcome is copied before the state is cleared, because a handler below may open another
    // panel and overwrite these fields.
    const Panel closed = panel_;
    const std::string placeId = panelPlaceId_;
    const bool earned = countdown_ <= 0;
    panel_ = Panel::None;
    if (SceneObject* panel = panelObject_.get()) engine::Object::Destroy(panel);
    panelObject_.Reset();
    // The next advertisement of this kind loads while the player goes on.
    if (closed == Panel::Interstitial) {
        interstitialLoaded_ = Draw(fill_.interstitial);
        Raise(callbacks.interstitialDidClose, placeId, "");
        return;
    }
    // Drawn before the callbacks, so a handler that asks for the next video sees the new result.
    rewardedLoaded_ = Draw(fill_.rewarded);
    if (earned) {
        Raise(callbacks.rewardGiven, placeId, "");
    } else {
        ShortNotice::Show(Say(kClosedEarly));
        Raise(callbacks.rewardDidAbandon, placeId, "");
    }
    // Comes last in both cases: the game first learns whether the reward was given or abandoned,
    // then that the panel closed.
    Raise(callbacks.rewardDidClose, placeId, "");
}

void DesktopAdsService::SetApplicationFocus(bool focus) {
    // House ads run on the game's own clock, so losing focus pauses them with the game.
}

}  // namespace sdk
