/*
 * Builds the three scenes used while another scene loads and registers each builder under its
 * scene name. The blank scene holds a single component. Each of the two covers puts its picture on
 * a high-sorted canvas, then adds its own cover component and LoadingScene to the canvas root, so
 * the picture is complete before those components arrive.
 */
#include "scenes/LoadingScenes.h"

#include "app/LoadingAnimation.h"
#include "app/LoadingBlankScene.h"
#include "app/LoadingFadePanel.h"
#include "app/LoadingScene.h"
#include "app/SkeletonGraphic.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/world/SkeletonAnimation.h"
#include "engine/world/SkeletonData.h"
#include "scenes/AppScenes.h"

namespace {

using engine::SceneObject;

// Loading covers draw over every other canvas.
constexpr int kCoverSortOrder = 100;

void BuildBlank(engine::Scene&) {
    // The scene and its single object share one name.
    SceneObject::Create(LoadingBlankScene::kSceneName)->AddComponent<LoadingBlankScene>();
}

// The panel cover: the title backdrop with the logo and a caption, faded as one group.
void BuildPanelCover(SceneObject& root) {
    engine::UiRect* content = appui::AddRect(root, "Content", 720, 1280);
    appui::Stretch(*content);
    // Logo and caption are children of this object, so the group's alpha fades them together with
    // the backdrop.
    content->sceneObject()->AddComponent<engine::UiGroup>();
    auto* backdrop = content->sceneObject()->AddComponent<engine::UiImage>();
    backdrop->SetSprite(appui::GameSprite("bg"));
    auto* logo = appui::AddRect(*content->sceneObject(), "Logo", 520, 180, 0, 60)
                     ->sceneObject()
                     ->AddComponent<engine::UiImage>();
    logo->SetSprite(appui::GameSprite("logo"));
    logo->raycastTarget = false;
    auto* caption = appui::AddRect(*content->sceneObject(), "Caption", 600, 60, 0, -120)
                        ->sceneObject()
                        ->AddComponent<engine::UiLabel>();
    caption->text = "Loading…";
    caption->fontSize = 34;
    caption->raycastTarget = false;
}

void BuildLoadingPanel(engine::Scene&) {
    SceneObject* root = appui::CreateCanvas(kLoadingPanelScene, kCoverSortOrder);
    BuildPanelCover(*root);
    root->AddComponent<LoadingFadePanel>();
    root->AddComponent<LoadingScene>();
}

void BuildLoadingAnimation(engine::Scene&) {
    SceneObject* root = appui::CreateCanvas(kLoadingAnimationScene, kCoverSortOrder);
    // Keeps a fixed area of 720 by 1280, where the panel's content is stretched over the canvas.
    SceneObject* player = appui::AddRect(*root, "LoadingAnimation", 720, 1280)->sceneObject();
    auto* skeleton = player->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData = engine::Resources::Load<engine::SkeletonData>("UI/Loading/LoadingAnimation");
    // The graphic joins the skeleton on the same object once the skeleton's data is set, and it
    // takes no presses.
    player->AddComponent<SkeletonGraphic>()->raycastTarget = false;
    root->AddComponent<LoadingAnimation>();
    root->AddComponent<LoadingScene>();
}

}  // namespace

void RegisterLoadingScenes() {
    engine::SceneManager::Register(LoadingBlankScene::kSceneName, BuildBlank);
    engine::SceneManager::Register(kLoadingPanelScene, BuildLoadingPanel);
    engine::SceneManager::Register(kLoadingAnimationScene, BuildLoadingAnimation);
}
