/*
 * Exercises the static helpers of WJUtils and GameUtils that search a scene tree by name, look up
 * ancestors, clone templates and query an animator. Each fixture test grows its own small tree
 * under a fresh root, calls a helper and compares the returned pointer with the object it made
 * itself. Marker is the component whose value tells which object a lookup ended at.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/world/StateAnimator.h"
#include "ui/GameUtils.h"
#include "ui/WJUtils.h"

using engine::SceneObject;

namespace {

// The value has to survive cloning: the template test sets 5 on the template and reads 5 back from
// the clone.
struct Marker : engine::Cloneable<Marker> {
    int value = 0;
};

class SceneLookupTest : public testing::Test {
  protected:
    // The new object is appended under the parent as it is created, so the order of calls is the
    // sibling order the lookups see. The parent is dereferenced and must not be null.
    SceneObject* Child(SceneObject* parent, const char* name) {
        return SceneObject::Create(name, &parent->transform());
    }

    // Members are initialised in declaration order, so the engine exists before root is created.
    engine::Engine engine;
    SceneObject* root = SceneObject::Create("Root");
};

}  // namespace

// Both classes have their own entry points; the order rules are the same for each.
TEST_F(SceneLookupTest, DirectChildrenComeBeforeDeeperOnesAndEarlierSubtreesBeforeLater) {
    SceneObject* a = Child(root, "A");
    SceneObject* b = Child(root, "B");
    // This T lies three levels below root, the one under B only two. A plain breadth-first search
    // would therefore return inB, which the first check in the loop rules out.
    SceneObject* deepInA = Child(Child(a, "A1"), "T");
    SceneObject* inB = Child(b, "T");
    for (auto find :
         {&WJUtils::FindGameObjectByNameInAllChildren, &GameUtils::FindGameObjectByNameInAllChildren}) {
        // An earlier sibling's subtree wins even when its match lies deeper.
        EXPECT_EQ(find(root, "T"), deepInA);
        EXPECT_EQ(find(b, "T"), inB);
        // A direct child beats a match in an earlier child's subtree.
        SceneObject* direct = Child(root, "T");
        EXPECT_EQ(find(root, "T"), direct);
        // Removal has to be immediate: the second pass of the loop expects deepInA again, and a
        // leftover direct T would win instead.
        engine::Object::DestroyNow(direct);
        EXPECT_EQ(find(root, "t"), nullptr);     // case-sensitive
        EXPECT_EQ(find(root, "Root"), nullptr);  // never the start object itself
        EXPECT_EQ(find(nullptr, "T"), nullptr);
    }
    EXPECT_EQ(WJUtils::FindGameObjectByName(root, "T"), nullptr);  // direct children only
    EXPECT_EQ(GameUtils::FindGameObjectByName(root, "B"), b);
}

TEST_F(SceneLookupTest, InactiveObjectsAreFoundAndComponentsTakenFromThem) {
    SceneObject* hidden = Child(Child(root, "Panel"), "Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Marker>()->value = 7;
    EXPECT_EQ(WJUtils::FindGameObjectByNameInAllChildren(root, "Hidden"), hidden);
    ASSERT_NE(WJUtils::FindComponent<Marker>(root, "Hidden"), nullptr);
    EXPECT_EQ(GameUtils::FindComponentInChildren<Marker>(root, "Hidden")->value, 7);
    // Panel exists but has no Marker of its own. The lookup stops at the named object and does not
    // go on to the Marker on Hidden below it.
    EXPECT_EQ(GameUtils::FindComponentInChildren<Marker>(root, "Panel"), nullptr);
}

TEST_F(SceneLookupTest, AncestorLookupsSkipTheObjectItself) {
    root->AddComponent<Marker>()->value = 1;
    SceneObject* panel = Child(root, "Panel");
    // Shares its name with its parent, so a search that began at the leaf itself would return the
    // leaf instead of panel.
    SceneObject* leaf = Child(panel, "Panel");
    leaf->AddComponent<Marker>()->value = 2;
    EXPECT_EQ(GameUtils::FindParentGameObject(leaf, "Panel"), panel);
    EXPECT_EQ(GameUtils::FindParentGameObject(leaf, "Nowhere"), nullptr);
    // Leaf's own 2 is skipped and panel has no Marker yet, so the walk goes up to root and finds
    // 1.
    EXPECT_EQ(GameUtils::FindComponentInParent<Marker>(leaf)->value, 1);
    EXPECT_EQ(GameUtils::FindComponentInParent<Marker>(root), nullptr);
    // Adds the component when it is missing. This must stay after the ancestor lookup above, which
    // would otherwise stop at panel's new Marker with value 0.
    Marker* added = GameUtils::GetComponent<Marker>(panel);
    EXPECT_EQ(GameUtils::GetComponent<Marker>(panel), added);  // added once
}

TEST_F(SceneLookupTest, TemplatesCloneAndChildrenAttach) {
    engine::Resources::RegisterTemplate("Prefabs/Circle", [](SceneObject& t) {
        t.transform().SetLocalPosition({1, 2, 3});
        t.AddComponent<Marker>()->value = 5;
    });
    SceneObject* parent = Child(root, "Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->SetLayer(4);

    // Without a given position the template's own (1, 2, 3) is kept as a local position under the
    // parent. The clone takes its name from the last part of the path.
    SceneObject* kept = GameUtils::InstantiatePrefab("Prefabs/Circle", parent);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name(), "Circle(Clone)");
    EXPECT_EQ(kept->transform().parent(), &parent->transform());
    EXPECT_EQ(kept->transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(kept->GetComponent<Marker>()->value, 5);

    // Here the position is in world space: with the parent at (10, 0, 0), the clone still has to
    // end up at (0, 5, 0).
    SceneObject* placed =
        WJUtils::InstantiatePrefab("Prefabs/Circle", {0, 5, 0}, engine::Quat::Identity(), parent);
    EXPECT_EQ(placed->transform().position(), engine::Vec3(0, 5, 0));
    // Leaving out the parent puts the clone at the root, whereas passing a null parent below
    // yields no clone at all.
    EXPECT_EQ(WJUtils::InstantiatePrefab("Prefabs/Circle")->transform().parent(), nullptr);
    EXPECT_EQ(WJUtils::InstantiatePrefab("Prefabs/Missing"), nullptr);
    EXPECT_EQ(WJUtils::InstantiatePrefab("Prefabs/Circle", nullptr), nullptr);  // refused, not at the root

    SceneObject* loose = SceneObject::Create("Loose");
    loose->transform().SetLocalScale({3, 3, 3});
    loose->transform().SetLocalPosition({7, 7, 7});
    // The child's own placement is discarded: from (7, 7, 7) and scale 3 it goes to the parent's
    // origin and scale 1, and it takes over layer 4.
    EXPECT_EQ(GameUtils::AddChild(parent, loose, true), loose);
    EXPECT_EQ(loose->layer(), 4);
    EXPECT_EQ(loose->transform().position(), engine::Vec3(10, 0, 0));
    EXPECT_EQ(loose->transform().localScale(), engine::Vec3::One());

    // The three children are kept, placed and loose. Destruction is deferred, so the count drops
    // from 3 to 0 only with the next Step.
    GameUtils::DestroyChildObj(parent);
    EXPECT_EQ(parent->transform().childCount(), 3);  // at the end of the frame
    engine.Step(0.016f);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(SceneLookupTest, IsPlayingFollowsTheCurrentAndTheNextState) {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    // The first state is the one playing before any call changes it.
    layer.states = {{"Redball_Idle01", nullptr, 1}, {"Redball_CloseEye01", nullptr, 1}};
    controller->layers.push_back(layer);
    auto* animator = root->AddComponent<engine::StateAnimator>();
    animator->controller = controller;

    EXPECT_FALSE(GameUtils::IsPlaying(nullptr, "Redball_Idle01", 0));
    EXPECT_TRUE(GameUtils::IsPlaying(animator, "Redball_Idle01", 0));
    EXPECT_FALSE(GameUtils::IsPlaying(animator, "Redball_CloseEye01", 0));
    animator->CrossFade("Redball_CloseEye01", 1.0f);
    // The two checks below mean something only in mid-fade, when the current and the next state
    // both count as playing.
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(GameUtils::IsPlaying(animator, "Redball_Idle01", 0));
    EXPECT_TRUE(GameUtils::IsPlaying(animator, "Redball_CloseEye01", 0));
    // Advancing by 2 goes past the fade of length 1, so only the target state is left.
    animator->Advance(2.0f);
    EXPECT_FALSE(GameUtils::IsPlaying(animator, "Redball_Idle01", 0));
    EXPECT_TRUE(GameUtils::IsPlaying(animator, "Redball_CloseEye01", 0));
}

TEST(WJUtilsDevice, DesktopReportsNoDeviceModel) {
    EXPECT_FALSE(WJUtils::GetDeviceType().has_value());
    // An empty optional compares unequal to any value, so callers can test for a model without
    // checking has_value first.
    EXPECT_FALSE(WJUtils::GetDeviceType() == std::optional<std::string>("iPhoneX"));
    EXPECT_EQ(WJUtils::getIOSDisplayScaleTimes(), 1.0f);
}
