#pragma once
// The scenes of a covered scene change: the empty "LoadingBlankScene" and two loading scenes, one
// covering with a fading panel ("LoadingPanel") and one with a skeleton animation ("LoadingAnimation").
inline constexpr const char* kLoadingPanelScene = "LoadingPanel";
inline constexpr const char* kLoadingAnimationScene = "LoadingAnimation";

void RegisterLoadingScenes();
