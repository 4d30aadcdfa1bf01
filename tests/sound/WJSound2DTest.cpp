/*
 * Drives the static WJSound2D calls in a headless engine and judges them from outside: by the ids
 * handed out, by the audio sources found on the player object, and by the loudest sample of a
 * captured frame. The clips hold constant levels, so a measured loudness is a plain sum that tells
 * which sounds are audible. A test creates its player before it expects sound, since a play call
 * without one yields -1. Time passes just when a test steps the engine, which makes source ages
 * and music positions predictable.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"

namespace {

using engine::AudioSource;
using engine::LogLevel;
using soundtest::kFrame;

class WJSound2DTest : public soundtest::SoundTest {
  protected:
    // The base constructor has already set the resources root these clips are written under. Files
    // carry the "Audio/" prefix that the player puts before a name, so tests ask for "long", while
    // LoadClip is given the whole path. Effects have level 0.25 and music starts at 0.1, so both
    // together read 0.35.
    WJSound2DTest() {
        AddClip("Audio/tick", 0.02);
        AddClip("Audio/long", 5);
        // Two levels make the play position audible: 0.1 during the first two seconds, 0.2 during
        // the third.
        AddClip("Audio/bg", {{2, 0.1f}, {1, 0.2f}});
        AddClip("Audio/other", 3, 0.1f);
        tick_ = engine::AudioSystem::LoadClip("Audio/tick");
    }
    engine::ClipPtr tick_;
};

TEST_F(WJSound2DTest, IdsStartAt1025AndEffectsOfOneFrameGetTheirOwnSources) {
    CreatePlayer();
    const int first = WJSound2D::PlayEffect(tick_, false, 1, 0);
    const int second = WJSound2D::PlayEffect(tick_, false, 1, 0);
    EXPECT_EQ(first, 1025);
    EXPECT_EQ(second, 1026);
    ASSERT_TRUE(WJSound2D::FindEffect(first) && WJSound2D::FindEffect(second));
    EXPECT_NE(WJSound2D::FindEffect(first)->Source.get(), WJSound2D::FindEffect(second)->Source.get());
    EXPECT_TRUE(WJSound2D::IsPlaying(first));
    // An id that was not handed out counts as not playing; asking for it is no error.
    EXPECT_FALSE(WJSound2D::IsPlaying(4242));
}

// Both ages are past the end of the 0.02 s clip, so having finished is not enough for reuse: at
// 0.05 s the source is still held back, at 0.2 s it is taken over.
TEST_F(WJSound2DTest, AFinishedSourceIsReusedOnlyOnceItIsATenthOfASecondOld) {
    struct Case {
        float age;
        bool reused;
    };
    for (Case c : {Case{0.05f, false}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.age);
        // A fresh player per case keeps sources of the previous case out of the choice. The old
        // one is destroyed at the end of the loop because a second player beside a living one
        // stays inert.
        CreatePlayer();
        const int old = WJSound2D::PlayEffect(tick_, false, 1, 0);
        AudioSource* oldSource = WJSound2D::FindEffect(old)->Source.get();
        engine.Step(c.age);
        ASSERT_FALSE(WJSound2D::IsPlaying(old));  // a 0.02 s clip is over
        const int next = WJSound2D::PlayEffect(tick_, false, 1, 0);
        EXPECT_EQ(WJSound2D::FindEffect(next)->Source.get() == oldSource, c.reused);
        EXPECT_EQ(WJSound2D::FindEffect(old).has_value(), !c.reused);  // a reused id refers to nothing
        engine::Object::DestroyNow(player_);
    }
}

// The first two effects land in the pool and the third gets an extra source. Stopping strips the
// pooled sources of their clips but leaves their ids valid, so finding an effect does not mean
// that it plays.
TEST_F(WJSound2DTest, StopAllKeepsTheTwoPoolSourcesFiledAndDestroysTheRest) {
    CreatePlayer();
    const int ids[] = {WJSound2D::PlayEffect("long", true, 1, 0), WJSound2D::PlayEffect("long", false, 1, 0),
                       WJSound2D::PlayEffect("long", false, 1, 0)};
    EXPECT_TRUE(WJSound2D::FindEffect(ids[0])->IsInPool);
    EXPECT_TRUE(WJSound2D::FindEffect(ids[1])->IsInPool);
    EXPECT_FALSE(WJSound2D::FindEffect(ids[2])->IsInPool);
    EXPECT_EQ(SourceCount(), 4u);  // the background channel and three effects

    WJSound2D::StopAllEffect();
    // The sources are counted after a frame has passed, so the test does not demand that the extra
    // one vanish within the call itself.
    engine.Step(kFrame);
    EXPECT_EQ(SourceCount(), 3u);
    for (int pooled : {ids[0], ids[1]}) {
        auto info = WJSound2D::FindEffect(pooled);
        ASSERT_TRUE(info);
        EXPECT_FALSE(info->Source->isPlaying());
        EXPECT_FALSE(info->Source->clip());
    }
    EXPECT_FALSE(WJSound2D::FindEffect(ids[2]));
}

// The third effect is outside the pool, so stopping it removes its id altogether, while the first
// remains filed and is merely silent.
TEST_F(WJSound2DTest, StopAllExceptAndStopSpareTheOthers) {
    CreatePlayer();
    const int a = WJSound2D::PlayEffect("long", false, 1, 0);
    const int b = WJSound2D::PlayEffect("long", false, 1, 0);
    const int c = WJSound2D::PlayEffect("long", false, 1, 0);
    WJSound2D::StopAllEffectExcept(b);
    EXPECT_FALSE(WJSound2D::IsPlaying(a));
    EXPECT_TRUE(WJSound2D::IsPlaying(b));
    EXPECT_FALSE(WJSound2D::FindEffect(c));
    // PlayEffect returns -1 when it plays nothing, so a caller may hand that result straight back
    // without stopping anything else.
    WJSound2D::StopEffect(-1);
    EXPECT_TRUE(WJSound2D::IsPlaying(b));
    WJSound2D::StopEffect(b);
    EXPECT_FALSE(WJSound2D::IsPlaying(b));
}

// Five effects and the background channel make six sources. After the wait the two finished ticks
// outside the pool are gone. The paused effect is also outside the pool and not playing, so its
// IsPause mark is what tells it from an idle one.
TEST_F(WJSound2DTest, IdleExtraSourcesAreCleanedUpWithinASecondPausedOnesAreNot) {
    CreatePlayer();
    for (int i = 0; i < 4; ++i) WJSound2D::PlayEffect(tick_, false, 1, 0);
    const int paused = WJSound2D::PlayEffect("long", false, 1, 0);
    WJSound2D::PauseEffect(paused);
    EXPECT_TRUE(WJSound2D::FindEffect(paused)->IsPause);
    EXPECT_FALSE(WJSound2D::IsPlaying(paused));
    EXPECT_EQ(SourceCount(), 6u);
    Wait(1.1f);
    EXPECT_EQ(SourceCount(), 4u);  // background, two pool sources, the paused effect
    // Paused sources are not taken over either.
    const int next = WJSound2D::PlayEffect(tick_, false, 1, 0);
    EXPECT_NE(WJSound2D::FindEffect(next)->Source.get(), WJSound2D::FindEffect(paused)->Source.get());
    WJSound2D::ResumeEffect(paused);
    EXPECT_TRUE(WJSound2D::IsPlaying(paused));
    EXPECT_FALSE(WJSound2D::FindEffect(paused)->IsPause);
}

TEST_F(WJSound2DTest, MutedEffectsPlayNothingWhileTheMusicGoesOn) {
    CreatePlayer();
    WJSound2D::PlayBackgroundMusic("bg", 1);
    WJSound2D::SetMuteSoundEffect(true);
    EXPECT_EQ(WJSound2D::PlayEffect(tick_, false, 1, 0), -1);
    EXPECT_EQ(WJSound2D::PlayEffect("long", false, 1, 0), -1);
    // A one-shot returns no id, so the captured loudness is the evidence that it was dropped.
    WJSound2D::PlayEffectOneShot("long", 1);
    EXPECT_NEAR(LoudestOfNextFrame(), 0.1f, 1e-3);  // the music alone
    EXPECT_EQ(engine::Prefs::GetInt("isSound2DMuteSoundEffect"), 1);

    WJSound2D::SetMuteSoundEffect(false);
    WJSound2D::PlayEffectOneShot("long", 1);
    // 0.1 of music plus 0.25 of the new one-shot. Had the muted one been held back and released
    // now, the sum would be 0.6.
    EXPECT_NEAR(LoudestOfNextFrame(), 0.35f, 1e-3);  // music and one-shot together
}

// One-shots share the background channel, so muting that channel takes them along.
TEST_F(WJSound2DTest, MutedBackgroundSilencesOneShotsToo) {
    CreatePlayer();
    WJSound2D::PlayBackgroundMusic("bg", 1);
    WJSound2D::SetMuteBackground(true);
    WJSound2D::PlayEffectOneShot("long", 1);
    EXPECT_FLOAT_EQ(LoudestOfNextFrame(), 0.0f);
    const int effect = WJSound2D::PlayEffect("long", false, 1, 0);
    EXPECT_NEAR(LoudestOfNextFrame(), 0.25f, 1e-3);  // tracked effects have their own sources
    WJSound2D::StopEffect(effect);
    WJSound2D::SetMuteBackground(false);
    // Music and the one-shot started under mute are both heard again, 0.1 + 0.25: muting silenced
    // the channel without ending what played on it.
    EXPECT_NEAR(LoudestOfNextFrame(), 0.35f, 1e-3);
}

TEST_F(WJSound2DTest, SwitchesArePersistedAndReadBackByANewProcess) {
    // The switches are stored before the player exists, so what it reports comes from the
    // preferences and not from a setter.
    engine::Prefs::SetInt("isSound2DMute", 1);
    engine::Prefs::SetInt("isSound2DMuteBackground", 1);
    engine::Prefs::Save();
    CreatePlayer();
    EXPECT_TRUE(WJSound2D::Mute());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    WJSound2D::PlayBackgroundMusic("bg", 1);
    EXPECT_TRUE(WJSound2D::MuteBackground());

    std::vector<bool> told;
    WJSound2D::OnMuteCallback += [&told](bool mute) { told.push_back(mute); };
    WJSound2D::SetMute(false);
    WJSound2D::SetMuteSoundEffect(true);
    WJSound2D::SetMuteBackground(false);
    // Three switches were changed but one call arrived: the callback reports the overall mute, not
    // the effect or background switch.
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);

    engine::Prefs::Close();  // what a later run finds on disk
    // Puts the cached switches back to false, so the true answer for effects below has to come
    // from the store.
    ResetStatics();
    EXPECT_FALSE(WJSound2D::Mute());
    EXPECT_TRUE(WJSound2D::MuteSoundEffect());
    EXPECT_FALSE(WJSound2D::MuteBackground());
}

// The music plays one second, pauses for one and is requested again. The request must neither
// rewind it nor wake it; ResumeBackgroundMusic does the waking.
TEST_F(WJSound2DTest, TheSameBackgroundMusicIsNotRestartedEvenWhenPaused) {
    CreatePlayer();
    WJSound2D::PlayBackgroundMusic("bg", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "PlayBackgroundMusic Audio/bg"));
    Wait(1);
    WJSound2D::PauseBackgroundMusic();
    Wait(1);
    EXPECT_FLOAT_EQ(LoudestOfNextFrame(), 0.0f);
    WJSound2D::PlayBackgroundMusic("bg", 1);
    EXPECT_FLOAT_EQ(LoudestOfNextFrame(), 0.0f);
    WJSound2D::ResumeBackgroundMusic();
    Wait(0.5f);
    EXPECT_NEAR(LoudestOfNextFrame(), 0.1f, 1e-3);
    Wait(0.5f);  // two seconds in: the louder last second, so it went on from the pause
    EXPECT_NEAR(LoudestOfNextFrame(), 0.2f, 1e-3);

    // A failed request leaves the current music and its recorded name alone, so the tune goes on
    // in its loud last second.
    WJSound2D::PlayBackgroundMusic("missing", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "WJSound2D: not found audio clip missing"));
    EXPECT_EQ(WJSound2D::s_lastPlayingBgMusicName, "bg");
    EXPECT_NEAR(LoudestOfNextFrame(), 0.2f, 1e-3);

    WJSound2D::PlayBackgroundMusic("other", 1);
    EXPECT_EQ(WJSound2D::s_lastPlayingBgMusicName, "other");
    // The level falls from 0.2 to 0.1, which shows that the new clip replaced the old one.
    EXPECT_NEAR(LoudestOfNextFrame(), 0.1f, 1e-3);
}

TEST_F(WJSound2DTest, MissingClipsAndAMissingPlayerGiveNoSound) {
    // The clip itself is valid here; the missing player is what makes the call return -1.
    EXPECT_EQ(WJSound2D::PlayEffect(tick_, false, 1, 0), -1);
    WJSound2D::PlayBackgroundMusic("bg", 1);
    // The name stays empty because nothing started. Recording it would make a later request for
    // the same tune look like a repeat.
    EXPECT_EQ(WJSound2D::s_lastPlayingBgMusicName, "");
    WJSound2D::StopAllEffect();
    EXPECT_FALSE(WJSound2D::FindEffect(1025));

    CreatePlayer();
    EXPECT_EQ(WJSound2D::PlayEffect("nothing", false, 1, 0), -1);
    WJSound2D::PlayEffectOneShot("nothing", 1);
    // One message per attempt, from the tracked call and from the one-shot.
    EXPECT_EQ(log.Count("WJSound2D: not found audio clip nothing"), 2u);

    engine::SceneObject* second = engine::SceneObject::Create("Second");
    second->AddComponent<WJSound2D>();
    EXPECT_EQ(second->GetComponents<AudioSource>().size(), 0u);  // inert
    EXPECT_EQ(WJSound2D::s_instance.get(), player_->GetComponent<WJSound2D>());
}

}  // namespace
