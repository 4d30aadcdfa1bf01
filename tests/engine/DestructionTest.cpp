/*
 * Checks when destroyed objects and components really disappear, and which hooks still run before
 * they do. Destroy leaves its target usable until the end of the frame or until a delay has run
 * out, while DestroyNow runs the closing hooks and clears references at once. The tests watch this
 * through Ref handles, which turn null with their target, and through the journal that Recorder
 * fills.
 */
#include "EngineFixture.h"

namespace {

using engine::Component;
using engine::Object;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Recorder;

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>(&journal);
    // Raw pointers would dangle after the step, so everything examined afterwards is held by a
    // Ref.
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Transform> childTransform(&child->transform());
    Ref<Recorder> recorder(child->GetComponent<Recorder>());

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(child->name(), "C");
    engine.Step(0.1f);

    EXPECT_FALSE(parentRef);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_FALSE(childTransform);
    EXPECT_FALSE(recorder);
    // The child's recorder gets its OnDestroy although only the parent was passed to Destroy.
    EXPECT_EQ(journal.back(), "C.OnDestroy");
    EXPECT_EQ(SceneObject::Find("P"), nullptr);
}

TEST_F(EngineTest, DestroyNowActsAtOnceAndDelayedDestroyWaitsForScaledTime) {
    SceneObject* now = SceneObject::Create("Now");
    now->AddComponent<Recorder>(&journal);
    Ref<SceneObject> nowRef(now);
    Object::DestroyNow(now);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(journal, (Journal{"Now.Awake", "Now.OnEnable", "Now.OnDisable", "Now.OnDestroy"}));

    Ref<SceneObject> later(SceneObject::Create("Later"));
    Object::Destroy(later.get(), 0.25f);
    // Two frames bring the clock to 0.2, short of the 0.25 delay; the third reaches 0.3 and the
    // object goes.
    Frames(2);
    EXPECT_TRUE(later);
    engine.Step(0.1f);
    EXPECT_FALSE(later);
}

TEST_F(EngineTest, DestroyedComponentLeavesItsObject) {
    SceneObject* object = SceneObject::Create("A");
    Recorder* recorder = object->AddComponent<Recorder>(&journal);
    Object::Destroy(recorder);
    // Until the frame ends, the component can still be found on its object.
    EXPECT_EQ(object->GetComponent<Recorder>(), recorder);
    engine.Step(0.1f);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(object->componentCount(), 0);
    EXPECT_TRUE(object->activeInHierarchy());
    // It still lived through the frame it was destroyed in.
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable",
                                "A.OnDestroy"}));
}

// Destroys another object at once from its Update, then keeps using its own state.
class Killer : public engine::Cloneable<Killer> {
  public:
    explicit Killer(Ref<SceneObject> victim) : victim_(victim) {}
    void Update() override {
        Object::DestroyNow(victim_.get());
        // This destroys the object that owns the running component, so the increment below touches
        // a member of an already destroyed component.
        Object::DestroyNow(sceneObject());
        ++updates_;  // still safe: memory is freed at the end of the frame
    }

  private:
    Ref<SceneObject> victim_;
    int updates_ = 0;
};

TEST_F(EngineTest, ObjectDestroyedEarlierInTheFrameIsNotUpdated) {
    SceneObject* victim = SceneObject::Create("V");
    SceneObject::Create("K")->AddComponent<Killer>(Ref<SceneObject>(victim));
    // The recorder is added after Killer, so Killer's Update comes first and the victim is gone
    // before its own turn.
    victim->AddComponent<Recorder>(&journal);
    journal.clear();
    engine.Step(0.1f);
    // V.Start is present because starts run ahead of the updates; V.Update and V.LateUpdate are
    // missing because the victim died in between.
    EXPECT_EQ(journal, (Journal{"V.Start", "V.OnDisable", "V.OnDestroy"}));
    EXPECT_EQ(SceneObject::Find("K"), nullptr);
}

TEST_F(EngineTest, TransformCannotBeDestroyed) {
    SceneObject* object = SceneObject::Create("A");
    Object::DestroyNow(&object->transform());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "A Transform cannot be destroyed"));
    // The refused call leaves the owning object intact and findable, not just the transform.
    EXPECT_EQ(SceneObject::Find("A"), object);
}

}  // namespace
