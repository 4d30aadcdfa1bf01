/*
 * These tests follow ParticleSystemAuto from the start of a particle effect to its end. The
 * component starts the sound when the effect plays and, when the effect is over, destroys or
 * deactivates its object. A looping sound is cut off at that point or by Extinguish, while a
 * one-off sound is left to finish. Sparkle builds the object inactive so that the settings are in
 * place before the component wakes.
 */
#include "ui/toolkit/ParticleSystemAuto.h"

#include <gtest/gtest.h>

#include "ToolkitFixture.h"

namespace {

struct Case {
    const char* soundKey;
    bool isReallyDestroy;
    bool soundPlaysOn;  // after the effect has ended
};

class ParticleSystemAutoTest : public toolkittest::ToolkitTest {
  protected:
    ParticleSystemAutoTest() {
        AddClip("Audio/bg", 3);
        AddClip("Audio/popup", 3);  // outlasts the effect
    }

    // An inactive object whose scene values are set before it wakes.
    engine::SceneObject* Sparkle(const Case& c) {
        engine::SceneObject* sparkle = engine::SceneObject::Create("Sparkle");
        sparkle->SetActive(false);
        effect = sparkle->AddComponent<engine::ParticleEffect>();
        // The effect waits for an explicit Play, which lets a test check the time before it
        // starts.
        effect->playOnAwake = false;
        // Emission for 0.2 s plus particles living 0.1 s ends the effect after about 0.3 s, within
        // the 0.5 s the test waits and well before the 3 s sounds are over.
        effect->duration = 0.2f;
        effect->startLifetime = 0.1f;
        auto* automatic = sparkle->AddComponent<ParticleSystemAuto>();
        automatic->soundKey = c.soundKey;
        automatic->isReallyDestroy = c.isReallyDestroy;
        sparkle->SetActive(true);
        return sparkle;
    }

    engine::ParticleEffect* effect = nullptr;
};

}  // namespace

TEST_F(ParticleSystemAutoTest, TheSoundFollowsTheEffectAndTheObjectGoesWhenItEnds) {
    const Case cases[] = {
        {"Common:bg", true, false},     // a looping sound stops with the effect
        {"Common:popup", false, true},  // a one-off sound plays out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundKey);
        // The reference turns false when the object is destroyed; a plain pointer would dangle and
        // could not be tested.
        engine::Ref<engine::SceneObject> sparkle(Sparkle(c));
        Advance(0.2f);
        EXPECT_FALSE(Common::IsPlaySoundEffect(c.soundKey)) << "nothing before the effect plays";

        effect->Play();
        engine.Step(toolkittest::kStep);
        EXPECT_TRUE(Common::IsPlaySoundEffect(c.soundKey));
        Advance(0.5f);
        EXPECT_EQ(Common::IsPlaySoundEffect(c.soundKey), c.soundPlaysOn);
        if (c.isReallyDestroy) {
            EXPECT_FALSE(sparkle);
        } else {
            ASSERT_TRUE(sparkle);
            EXPECT_FALSE(sparkle->activeSelf());
        }
        Common::StopSoundEffect(c.soundKey);
    }
}

TEST_F(ParticleSystemAutoTest, ExtinguishStopsOnlyALoopingSound) {
    // Both cases ask for real destruction, so the differing result comes from the sound and not
    // from that flag.
    for (const Case& c : {Case{"Common:bg", true, false}, Case{"Common:popup", true, true}}) {
        SCOPED_TRACE(c.soundKey);
        engine::SceneObject* sparkle = Sparkle(c);
        effect->Play();
        engine.Step(toolkittest::kStep);
        sparkle->GetComponent<ParticleSystemAuto>()->Extinguish();
        EXPECT_EQ(Common::IsPlaySoundEffect(c.soundKey), c.soundPlaysOn);
        // Removed at once, so this object takes no part in the frames of the next case.
        engine::Object::DestroyNow(sparkle);
        Common::StopSoundEffect(c.soundKey);
    }
}
