/*
 * Releases cached assets that nothing uses as soon as the component wakes, and logs the count.
 */
#include "app/LoadingBlankScene.h"

#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

void LoadingBlankScene::Awake() {
    const size_t unloaded = engine::Resources::UnloadUnusedAssets();
    engine::Log::Info(std::string(kSceneName) + ": unloaded " + std::to_string(unloaded) + " unused assets");
}
