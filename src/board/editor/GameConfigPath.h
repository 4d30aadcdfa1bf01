#pragma once
// UI settings of the editor scene.
struct GameConfigPath {
    static constexpr const char* UIROOT = "UI/UIRoot";  // resource path of the UI root
    static constexpr int UICAMERADEPTH = 1;
};
