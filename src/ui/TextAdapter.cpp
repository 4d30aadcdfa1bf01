/*
 * Finds the label once, switches its font under Chinese, then looks the key up with
 * StringsTemplate::Tem() and copies the row's text into the label.
 */
#include "ui/TextAdapter.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/Font.h"
#include "ui/SettingReader.h"
#include "ui/StringsTemplate.h"

void TextAdapter::Reset() {
    if (!Text) Text = sceneObject()->GetComponent<engine::UiLabel>();
    if (!Text || stringKey.empty()) return;
    if (!chineseFont.empty() && SettingReader::IsChinese()) {
        if (auto font = engine::Resources::Load<engine::Font>("Fonts/" + chineseFont)) Text->SetFont(font);
    }
    engine::Log::Info("LabelAdapter key:" + stringKey);
    // An unknown key leaves the label's current text in place, although its font may already have
    // changed.
    if (const StringsTemplate* row = StringsTemplate::Tem(stringKey)) Text->text = row->text;
}

void TextAdapter::Reset(const std::string& newStringKey) {
    stringKey = newStringKey;
    Reset();
}
