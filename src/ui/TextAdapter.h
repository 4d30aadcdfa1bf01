#pragma once
// Fills a UI label from the text table before its first frame, with a Chinese font under Chinese.
#include <string>

#include "engine/Component.h"
#include "engine/ui/UiLabel.h"

class TextAdapter : public engine::Cloneable<TextAdapter> {
  public:
    std::string stringKey;
    std::string chineseFont;            // font resource below "Fonts/"
    engine::Ref<engine::UiLabel> Text;  // the label of this object when not set

    void Start() override { Reset(); }
    void Reset();
    void Reset(const std::string& newStringKey);
};
