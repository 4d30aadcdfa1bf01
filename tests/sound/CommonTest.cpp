/*
 * Exercises Common's static sound calls on a headless engine with generated clips and a real
 * WJSound2D player. A key is looked up as a SoundTemplate row, or the test passes its own row; the
 * row's names and play mode choose a clip, and the id of the started effect is kept in s_soundIds
 * so later calls can pause, stop or query by key. That map, the order positions, the interval
 * times and the language folder are static, so the tests rely on the sound fixture clearing them
 * first. Further tests cover positional sources, the loop timer, the rate prompt flag and particle
 * effects.
 */
#include <gtest/gtest.h>

#include <random>

#include "SoundFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/world/ParticleEffect.h"
#include "sound/Common.h"
#include "sound/SoundTemplate.h"

namespace {

using engine::AudioSource;
using engine::LogLevel;
using soundtest::kFrame;

// Builds a row outside the template table, so it has to be passed to PlaySoundEffect by pointer.
// Several clip names go into one string, joined by colons as in "a:b:c".
SoundTemplate Row(std::string key, std::string names, std::string mode = "NoRepetitionRandom") {
    SoundTemplate row;
    row.key = std::move(key);
    row.Name = std::move(names);
    row.PlayMode = std::move(mode);
    return row;
}

class CommonTest : public soundtest::SoundTest {
  protected:
    // Effect clips hold a constant level of 0.25 for 2 s and the music 0.1 for 3 s, so output
    // levels can be worked out exactly and nothing ends by itself during a short test.
    CommonTest() {
        for (const char* name : {"button", "popup", "slide", "success", "a", "b", "c"})
            AddClip(std::string("Audio/") + name, 2);
        AddClip("Audio/bg", 3, 0.1f);
        CreatePlayer();
    }

    // Name of the clip the key's last tracked effect plays.
    std::string PlayingClip(const std::string& key) {
        // Gives an empty string when the key has no tracked effect, no source or no clip, so a
        // failed play shows up as a mismatch and not a crash.
        auto info = Common::FindSoundEffect(key);
        return info && info->Source && info->Source->clip() ? info->Source->clip()->Name() : "";
    }
};

TEST(SoundTemplateTest, KeysJoinWithColonsAndGroupsMatchWholeParts) {
    EXPECT_EQ(SoundTemplate::Tem("Common", "bg"), SoundTemplate::Tem("Common:bg"));
    // The comparison above would also pass with two null results; this rules that out before the
    // row is dereferenced.
    ASSERT_NE(SoundTemplate::Tem("Common:bg"), nullptr);
    EXPECT_TRUE(SoundTemplate::Tem("Common:bg")->IsLoop);
    EXPECT_FALSE(SoundTemplate::Tem("Common:button")->IsLoop);
    // "Common:close" has no row, and later tests use it as their unknown key.
    EXPECT_EQ(SoundTemplate::Tem("Common:close"), nullptr);
    std::vector<std::string> keys;
    for (const SoundTemplate* row : SoundTemplate::Lis("Common")) keys.push_back(row->key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Common:bg", "Common:button", "Common:popup", "Common:slide",
                                              "Common:crash", "Common:success"}));
    // "Comm" is a prefix of the text "Common:bg" but not a whole part of the key, so it matches
    // nothing.
    EXPECT_TRUE(SoundTemplate::Lis("Comm").empty());
    EXPECT_EQ(SoundTemplate::Lis("Common", "bg").size(), 1u);
}

TEST_F(CommonTest, AKnownKeyPlaysItsClipAndRemembersTheId) {
    const int id = Common::PlaySoundEffect("Common:popup");
    // Nothing else has played in this test, so the exact value also pins where the player's ids
    // start.
    EXPECT_EQ(id, 1025);
    EXPECT_EQ(Common::s_soundIds.at("Common:popup"), id);
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:popup"));
    EXPECT_EQ(PlayingClip("Common:popup"), "popup");
    // A paused effect reports as not playing, but its id stays in the map, which is what lets
    // ResumeEffect find it by key.
    Common::PauseEffect("Common:popup");
    EXPECT_FALSE(Common::IsPlaySoundEffect(id));
    Common::ResumeEffect("Common:popup");
    EXPECT_TRUE(Common::IsPlaySoundEffect(id));
    Common::StopSoundEffect("Common:popup");
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:popup"));
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:never"));
    Common::StopSoundEffect("Common:never");  // nothing to stop
}

TEST_F(CommonTest, UnknownKeysAreLoggedAtTheLevelOfEachForm) {
    engine::SceneObject* thing = engine::SceneObject::Create("Thing");
    // Each form is wrapped in a callable so it runs inside the loop, after the log has been
    // cleared, and can be tied to its own single line.
    struct Case {
        const char* what;
        std::function<void()> call;
        LogLevel level;
    };
    const Case cases[] = {
        {"play", [] { EXPECT_EQ(Common::PlaySoundEffect("Common:close"), -1); }, LogLevel::Warning},
        {"one-shot", [] { Common::PlaySoundEffectOneShot("Common:close"); }, LogLevel::Warning},
        {"interval", [] { EXPECT_EQ(Common::PlaySoundEffectByInterval("Common:close", 1), -1); },
         LogLevel::Info},
        {"positional", [thing] { Common::PlaySoundEffect3D(thing, "Common:close", 0); }, LogLevel::Info},
        {"loop timer", [] { Common::PlaySoundEffectByLoopInterval("Common:close", 1); }, LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        c.call();
        // Fatal on purpose: the next lines index entry 0, which must exist.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, c.level);
        EXPECT_EQ(log.Entries()[0].text, "not found SoundEffect key:Common:close");
    }
    // An unknown key has to be refused before the positional form adds a source to the object or
    // any form records an id.
    EXPECT_EQ(thing->GetComponents<AudioSource>().size(), 0u);
    EXPECT_TRUE(Common::s_soundIds.empty());
}

TEST_F(CommonTest, ProbabilityFollowsTheSeededDraw) {
    Common::s_random.seed(2024);
    // A second generator with the same seed repeats the draws Common makes. It stays in step only
    // if both sides make the same calls in the same order: one draw over 0..99 for each attempt,
    // then a clip pick only when the attempt passes.
    std::mt19937 replay(2024);
    int expected = 0, played = 0;
    for (int i = 0; i < 1000; ++i) {
        const int draw = std::uniform_int_distribution<int>(0, 99)(replay);
        // With probability 0 a draw of 0 still passes, so about one attempt in a hundred plays.
        if (draw == 0) {
            ++expected;
            std::uniform_int_distribution<int>(0, 0)(replay);  // the clip pick that follows a play
        }
        if (Common::PlaySoundEffect("Common:popup", 0.0f) != -1) ++played;
    }
    EXPECT_EQ(played, expected);
    // Without at least one pass, the equality above would hold for a method that never plays.
    EXPECT_GT(expected, 0);
    for (int i = 0; i < 50; ++i) EXPECT_NE(Common::PlaySoundEffect("Common:popup", 1.0f), -1);
}

TEST_F(CommonTest, IntervalPlaysAtMostOncePerIntervalAndRefusalsAreNotRecorded) {
    EXPECT_NE(Common::PlaySoundEffectByInterval("Common:button", 1.0f), -1);
    engine.Step(0.5f);
    EXPECT_EQ(Common::PlaySoundEffectByInterval("Common:button", 1.0f), -1);
    engine.Step(0.6f);  // 1.1 s after the first play, 0.6 s after the refused one
    // Had the refused call been recorded, only 0.6 s would have passed and this play would be
    // refused as well.
    EXPECT_NE(Common::PlaySoundEffectByInterval("Common:button", 1.0f), -1);
    EXPECT_EQ(Common::PlaySoundEffectByInterval("Common:button", 1.0f), -1);
    // Clearing forgets the last play time, so the next call goes through although no time has
    // passed.
    Common::ClearIntervalSoundTimeDictionary();
    EXPECT_NE(Common::PlaySoundEffectByInterval("Common:button", 1.0f), -1);
}

TEST_F(CommonTest, OrderCyclesThroughTheNamesAndRestartsWhenCleared) {
    const SoundTemplate row = Row("Test:order", "a:b:c", "Order");
    std::vector<std::string> heard;
    for (int i = 0; i < 4; ++i) {
        Common::PlaySoundEffect("Test:order", 0, false, 1, false, &row);
        heard.push_back(PlayingClip("Test:order"));
    }
    // Four plays give a, b, c, a, so the next in turn would be b. Hearing a again shows that the
    // position was reset.
    Common::ClearSoundOrderDictionary();
    Common::PlaySoundEffect("Test:order", 0, false, 1, false, &row);
    heard.push_back(PlayingClip("Test:order"));
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "a", "a"}));
}

TEST_F(CommonTest, MutualExclusionRefusesAndStopListsStop) {
    SoundTemplate refused = Row("Test:refused", "a:b", "Order");
    // One listed sound playing is enough to refuse: only popup is active below, and slide is not.
    refused.MutexSoundID = "Common:slide,Common:popup";
    SoundTemplate stopper = Row("Test:stopper", "c");
    // This list works the other way round: the new sound plays and the listed ones are stopped.
    // Success is not listed and keeps playing.
    stopper.MutexAndStopSoundID = "Common:slide,Common:button";

    Common::PlaySoundEffect("Common:popup");
    EXPECT_EQ(Common::PlaySoundEffect("Test:refused", 0, false, 1, false, &refused), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "播放声音失败[被互斥掉了!]: Test:refused"));
    Common::StopSoundEffect("Common:popup");
    Common::PlaySoundEffect("Test:refused", 0, false, 1, false, &refused);
    EXPECT_EQ(PlayingClip("Test:refused"), "b");  // the refused play still moved the order on

    Common::PlaySoundEffect("Common:slide");
    Common::PlaySoundEffect("Common:button");
    Common::PlaySoundEffect("Common:success");
    Common::PlaySoundEffect("Test:stopper", 0, false, 1, false, &stopper);
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:slide"));
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:button"));
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:success"));
}

TEST_F(CommonTest, RowsWithoutAUsableNameOrClipFailWithTheirOwnLine) {
    const SoundTemplate empty = Row("Test:empty", "");
    // An unrecognised play mode picks no name at all, so it ends in the same log line as a row
    // with an empty name.
    const SoundTemplate oddMode = Row("Test:mode", "a", "Shuffle");
    const SoundTemplate missing = Row("Test:missing", "nowhere");
    EXPECT_EQ(Common::PlaySoundEffect("Test:empty", 0, false, 1, false, &empty), -1);
    EXPECT_EQ(Common::PlaySoundEffect("Test:mode", 0, false, 1, false, &oddMode), -1);
    EXPECT_EQ(log.Count("没有指定的音效资源-播放失败:Test:empty"), 1u);
    EXPECT_EQ(log.Count("没有指定的音效资源-播放失败:Test:mode"), 1u);
    EXPECT_EQ(Common::PlaySoundEffect("Test:missing", 0, false, 1, false, &missing), -1);
    // The clip is looked for in the language folder first and then in the plain one; the warning
    // names both paths.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "未找到  Audio Clip :Audio/English/nowhere 和 Audio/nowhere"));
}

TEST_F(CommonTest, MutedEffectsKeepTheKeysPreviousId) {
    const int first = Common::PlaySoundEffect("Common:slide");
    WJSound2D::SetMuteSoundEffect(true);
    EXPECT_EQ(Common::PlaySoundEffect("Common:slide"), -1);
    // Storing the -1 of the muted call would lose the id of the effect already started, and the
    // key could no longer stop it.
    EXPECT_EQ(Common::s_soundIds.at("Common:slide"), first);
}

TEST_F(CommonTest, StopExceptKeepsTheKeysLastEffectOrStopsAllForAnUnplayedKey) {
    Common::PlaySoundEffect("Common:slide");
    Common::PlaySoundEffect("Common:popup");
    Common::StopSoundEffectExcept("Common:popup");
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:slide"));
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:popup"));
    Common::PlaySoundEffect("Common:slide");
    // Crash has not been played, so there is no id to spare and everything stops.
    Common::StopSoundEffectExcept("Common:crash");
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:slide"));
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:popup"));
}

TEST_F(CommonTest, TheLanguageFolderComesFirstAndIsFixedByTheFirstPlay) {
    AddClip("Audio/English/popup", 0.5);
    AddClip("Audio/Chinese/popup", 0.5);
    // Slide gets a Chinese variant but no English one, so a lookup that followed the later
    // language change would find this clip instead of the default.
    AddClip("Audio/Chinese/slide", 0.5);
    // Compares clip objects and not names, because a clip's name leaves out its folder and the
    // variants would look alike.
    auto playing = [](const std::string& key) { return Common::FindSoundEffect(key)->Source->clip(); };
    Common::PlaySoundEffect("Common:popup");
    EXPECT_EQ(Common::s_localization_audio_path, "Audio/English/");
    EXPECT_EQ(playing("Common:popup"), engine::AudioSystem::LoadClip("Audio/English/popup"));

    // The first play stored the folder in s_localization_audio_path, and later plays use it
    // without asking for the language again.
    SettingReader::ScriptableObject()->Language = SystemLanguage::Chinese;
    Common::PlaySoundEffect("Common:popup");
    Common::PlaySoundEffect("Common:slide");
    EXPECT_EQ(Common::s_localization_audio_path, "Audio/English/");
    EXPECT_EQ(playing("Common:popup"), engine::AudioSystem::LoadClip("Audio/English/popup"));
    // No English variant: the default folder.
    EXPECT_EQ(playing("Common:slide"), engine::AudioSystem::LoadClip("Audio/slide"));
}

TEST_F(CommonTest, OneShotsAndBackgroundMusicGoThroughThePlayersMusicChannel) {
    Common::PlaySoundEffectOneShot("Common:popup");
    // A one-shot leaves no id behind, so it cannot be paused or stopped by key.
    EXPECT_TRUE(Common::s_soundIds.empty());
    EXPECT_NEAR(LoudestOfNextFrame(), 0.25f, 1e-3);

    Common::PlayBackground("Common:bg");
    EXPECT_EQ(WJSound2D::s_lastPlayingBgMusicName, "bg");
    // The 2 s popup is still sounding on the same channel, so its 0.25 adds to the tune's 0.1. The
    // music volume of 0.45 then scales both: 0.35 * 0.45 = 0.1575.
    EXPECT_NEAR(LoudestOfNextFrame(), 0.35f * 0.45f, 1e-3);  // the music plays at about half level
    // An unknown key leaves the remembered music name as it was.
    Common::PlayBackground("Common:nothing");
    EXPECT_EQ(WJSound2D::s_lastPlayingBgMusicName, "bg");
}

TEST_F(CommonTest, PositionalPlayUsesTheObjectsOwnSourcesAndBypassesThePlayer) {
    AddClip("popup", 2, 0.5f);  // positional clips are found by their bare name
    engine::SceneObject* thing = engine::SceneObject::Create("Thing");
    AudioSource* existing = thing->AddComponent<AudioSource>();
    // Effects are muted in the player, so the source playing below shows that positional sound
    // does not consult that setting.
    WJSound2D::SetMuteSoundEffect(true);

    // Index 0 names the source the object already has, so it is reconfigured and no second one is
    // added.
    Common::PlaySoundEffect3D(thing, "Common:popup", true, 2, 20, 0.8f, 0.5f, 0);
    EXPECT_EQ(thing->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(existing->clip()->Name(), "popup");
    EXPECT_TRUE(existing->loop());
    EXPECT_FLOAT_EQ(existing->volume(), 0.8f);
    EXPECT_EQ(existing->rolloffMode(), engine::AudioRolloff::Linear);
    EXPECT_FLOAT_EQ(existing->minDistance(), 2);
    EXPECT_FLOAT_EQ(existing->maxDistance(), 20);
    EXPECT_TRUE(existing->isPlaying());
    EXPECT_TRUE(Common::s_soundIds.empty());

    Common::PlaySoundEffect3D(thing, "Common:slide", 3);  // no source at 3: a new one
    ASSERT_EQ(thing->GetComponents<AudioSource>().size(), 2u);
    // The new source is appended, so it sits at index 1 even though index 3 was asked for.
    AudioSource* added = thing->GetComponents<AudioSource>()[1];
    EXPECT_FALSE(added->loop());
    EXPECT_FLOAT_EQ(added->maxDistance(), Common::kDefaultMaxDistance3D);

    Common::StopSoundEffect3D(thing, 1);
    EXPECT_FALSE(added->isPlaying());
    EXPECT_TRUE(existing->isPlaying());
    // An index past the last source is ignored; -1 below is not, and stops the source that is
    // still playing.
    Common::StopSoundEffect3D(thing, 7);
    EXPECT_TRUE(existing->isPlaying());
    Common::StopSoundEffect3D(thing, -1);
    EXPECT_FALSE(existing->isPlaying());
}

TEST_F(CommonTest, TheLoopTimerPlaysEveryIntervalUntilStopped) {
    Common::PlaySoundEffectByLoopInterval("Common:button", 0.5f);
    // The id is there at once: the first round plays immediately and does not wait out the
    // interval.
    const int first = Common::s_soundIds.at("Common:button");
    Wait(0.55f);
    const int second = Common::s_soundIds.at("Common:button");
    EXPECT_GT(second, first);
    EXPECT_FALSE(WJSound2D::IsPlaying(first));  // each round stops the last one
    Common::StopSoundEffectByLoopInterval("Common:button");
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:button"));
    // Long enough for two more rounds of 0.5 s, so an unchanged id shows that the timer itself
    // ended and not just its current sound.
    Wait(1.1f);
    EXPECT_EQ(Common::s_soundIds.at("Common:button"), second);
}

TEST_F(CommonTest, TheFirstRatePromptFlagIsSetOnceAndSaved) {
    Common::ShowFirstTimeRate();
    // Closing the store makes the next read load it again, so the flag must have been written out
    // and not only held in memory.
    engine::Prefs::Close();
    EXPECT_EQ(engine::Prefs::GetInt("first_rate_show"), 1);
    // A value the call would not write itself: if the second call set the flag again, this would
    // turn back into 1.
    engine::Prefs::SetInt("first_rate_show", 5);
    Common::ShowFirstTimeRate();
    EXPECT_EQ(engine::Prefs::GetInt("first_rate_show"), 5);
}

TEST_F(CommonTest, ParticlesSpawnBelowTheirParentAndCanRemoveThemselvesWhenDone) {
    // The effect sits on a child of the template's root, so ShowParticles has to search below the
    // clone for it. Its 0.2 s of emission and 0.1 s of particle life end after about 0.3 s, well
    // inside the 0.5 s wait further down.
    engine::Resources::RegisterTemplate("Effects/Hearts", [](engine::SceneObject& root) {
        engine::SceneObject* child = engine::SceneObject::Create("Emitter", &root.transform());
        auto* effect = child->AddComponent<engine::ParticleEffect>();
        effect->duration = 0.2f;
        effect->startLifetime = 0.1f;
    });
    engine::SceneObject* parent = engine::SceneObject::Create("Board");
    // Drops earlier lines so that the empty log below speaks for ShowParticles alone.
    log.Clear();

    // The first flag asks for a sound, the second for removal when done. With both off nothing is
    // logged and the effect outlives its particles.
    engine::ParticleEffect* kept = Common::ShowParticles("Effects/Hearts", parent, false, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->transform().IsChildOf(parent->transform()));
    EXPECT_TRUE(log.Entries().empty());

    // Held through a Ref because the object destroys itself later: the Ref then tests false, where
    // a plain pointer would dangle.
    engine::Ref<engine::ParticleEffect> temporary =
        Common::ShowParticles("Effects/Hearts", nullptr, true, true);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->transform().parent()->parent(), nullptr);  // the clone is a root
    // The sound key is made from the last part of the path, so "Effects/Hearts" asks for
    // "Particles:Hearts". That key has no row, and the warning shows that the sound was attempted.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not found SoundEffect key:Particles:Hearts"));
    engine::Ref<engine::ParticleEffect> keptRef = kept;
    Wait(0.5f);
    EXPECT_FALSE(temporary);
    EXPECT_TRUE(keptRef);
    // A path with no registered template gives null, so callers have to check the result before
    // using it.
    EXPECT_EQ(Common::ShowParticles("Effects/None", parent, true, false), nullptr);
}

}  // namespace
