/*
 * Checks which hooks a component receives, in what order, and how activity, enabling and
 * reparenting change that. Awake and OnEnable run inside the call that makes a component active,
 * while Start, Update and LateUpdate wait for a step. Recorder components write their hooks to the
 * fixture's journal, which the tests clear between stages so that each comparison covers one
 * change only.
 */
#include "EngineFixture.h"

namespace {

using engine::Component;
using engine::Object;
using engine::SceneObject;
using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Recorder;

TEST_F(EngineTest, HooksRunInLifecycleOrder) {
    SceneObject* a = SceneObject::Create("A");
    a->AddComponent<Recorder>(&journal);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));

    engine.Step(0.1f);
    engine.Step(0.1f);
    // Start appears once, in the first frame; the second frame repeats only the two updates.
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update",
                                "A.LateUpdate"}));

    journal.clear();
    a->SetActive(false);
    engine.Step(0.1f);
    Object::Destroy(a);
    engine.Step(0.1f);
    // The step taken while inactive adds nothing, and destroying the inactive object does not
    // bring a second OnDisable.
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "A.OnDestroy"}));
}

// Adds a recorder to a new object from inside its first Update.
class Spawner : public engine::Cloneable<Spawner> {
  public:
    explicit Spawner(Journal* journal) : journal_(journal) {}
    void Update() override {
        // Without this guard every frame would create another "Late" object.
        if (spawned_) return;
        spawned_ = true;
        SceneObject::Create("Late")->AddComponent<Recorder>(journal_);
    }

  private:
    Journal* journal_;
    bool spawned_ = false;
};

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    SceneObject::Create("S")->AddComponent<Spawner>(&journal);
    engine.Step(0.1f);
    // The new recorder misses even the LateUpdate of the frame it was born in, because it has not
    // been started yet.
    EXPECT_EQ(journal, (Journal{"Late.Awake", "Late.OnEnable"}));
    engine.Step(0.1f);
    EXPECT_EQ(journal,
              (Journal{"Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectsAndDisabledComponentsDeferTheirHooks) {
    SceneObject* parent = SceneObject::Create("P");
    // The parent is inactive before the child exists, so even Awake is held back until the parent
    // is activated.
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>(&journal);
    engine.Step(0.1f);
    EXPECT_TRUE(journal.empty());
    // activeSelf is the child's own switch and stays on; activeInHierarchy also takes the parent
    // into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable"}));

    journal.clear();
    Recorder* disabled = SceneObject::Create("D")->AddComponent<Recorder>(&journal);
    // The component is switched off before its first frame, so its Start is postponed until it is
    // enabled again.
    disabled->SetEnabled(false);
    EXPECT_EQ(journal, (Journal{"D.Awake", "D.OnEnable", "D.OnDisable"}));
    journal.clear();
    engine.Step(0.1f);
    EXPECT_EQ(journal, (Journal{"C.Start", "C.Update", "C.LateUpdate"}));

    journal.clear();
    disabled->SetEnabled(true);
    engine.Step(0.1f);
    // Each phase covers all components before the next begins: D starts before C updates, and both
    // updates precede either LateUpdate.
    EXPECT_EQ(journal,
              (Journal{"D.OnEnable", "D.Start", "C.Update", "D.Update", "C.LateUpdate", "D.LateUpdate"}));

    // Moving under an inactive parent disables; moving out enables again.
    journal.clear();
    SceneObject* shelf = SceneObject::Create("Shelf");
    shelf->SetActive(false);
    disabled->transform().SetParent(&shelf->transform());
    disabled->transform().SetParent(nullptr);
    // Both hooks run inside the SetParent calls, with no step in between.
    EXPECT_EQ(journal, (Journal{"D.OnDisable", "D.OnEnable"}));
}

// Counter derives from Component directly and supplies Update, while DerivedCounter adds only the
// cloning layer on top. The engine therefore has to notice an override that the final class does
// not declare itself.
class Counter : public Component {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};
class DerivedCounter : public engine::Cloneable<DerivedCounter, Counter> {};

TEST_F(EngineTest, UpdateInheritedFromAnIntermediateBaseIsCalled) {
    auto* counter = SceneObject::Create("A")->AddComponent<DerivedCounter>();
    Frames(3);
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(EngineTest, FocusAndPauseReachActiveEnabledComponentsOnChange) {
    SceneObject::Create("On")->AddComponent<Recorder>(&journal);
    SceneObject* off = SceneObject::Create("Off");
    off->AddComponent<Recorder>(&journal);
    off->SetActive(false);
    // Deactivating "Off" has logged its OnDisable, which is dropped here with the opening hooks.
    journal.clear();

    engine.SetFocus(false);
    engine.SetFocus(false);
    engine.SetPaused(true);
    engine.SetFocus(true);
    // The repeated SetFocus(false) is no change and adds no second Blur. Focus is still delivered
    // while the engine is paused.
    EXPECT_EQ(journal, (Journal{"On.Blur", "On.Pause", "On.Focus"}));
    EXPECT_TRUE(engine.isPaused());
}

}  // namespace
