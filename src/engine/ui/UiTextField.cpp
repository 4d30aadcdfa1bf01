/*
 * Edits one line of text held as UTF-8 in text_, while the caret counts code points. Each edit
 * decodes the text, changes the copy and hands it to ChangeText, the one place that writes text_
 * and raises onValueChanged. OnSelect opens an edit and remembers the text for Escape; Enter,
 * Escape and deselection all close it through EndEdit. LateUpdate draws the result, adding the
 * caret only to the label.
 */
#include "engine/ui/UiTextField.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/render/Font.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace

std::u32string UiTextField::Characters() const {
    return DecodeUtf8(text_);
}

void UiTextField::SetText(std::string text) {
    std::u32string characters = DecodeUtf8(text);
    // Taken before the call, because the move could empty the string before its size is read.
    int length = static_cast<int>(characters.size());
    ChangeText(std::move(characters), length);
}

void UiTextField::ChangeText(std::u32string characters, int caret) {
    std::string text = EncodeUtf8(characters);
    // Callers may pass a caret outside the text, such as -1 for Backspace at the start. It is set
    // before the comparison so that it moves even when the text stays the same.
    caret_ = std::clamp(caret, 0, static_cast<int>(characters.size()));
    if (text == text_) return;
    text_ = std::move(text);
    onValueChanged.Invoke(text_);
}

bool UiTextField::Accepts(char32_t c, const std::u32string& current, int at) const {
    // Refuses control characters, line breaks and tabs included, for every content type.
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case UiContentType::Standard:
            return true;
        case UiContentType::Alphanumeric:
            return IsDigit(c) || IsLetter(c);
        case UiContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && at == 0 && !current.starts_with(U'-'));
        case UiContentType::DecimalNumber:
            return IsDigit(c) || (c == U'-' && at == 0 && !current.starts_with(U'-')) ||
                   (c == U'.' && current.find(U'.') == std::u32string::npos);
    }
    return false;
}

void UiTextField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::u32string characters = Characters();
    int caret = caret_;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (characterLimit > 0 && static_cast<int>(characters.size()) >= characterLimit) break;
        // Tests against the copy as it grows, so "1.2.3" typed into an empty decimal field becomes
        // "1.23": the second point is skipped and the rest goes on.
        if (!Accepts(c, characters, caret)) continue;
        characters.insert(characters.begin() + caret, c);
        ++caret;
    }
    ChangeText(std::move(characters), caret);
}

// Returns true for each key it handles, even if nothing changed, such as Left at the start.
bool UiTextField::OnEditKey(Key key) {
    if (!focused_) return false;
    std::u32string characters = Characters();
    int length = static_cast<int>(characters.size());
    switch (key) {
        case Key::Backspace:
            // With "abc" and the caret at 2 this removes "b" and leaves the caret at 1.
            if (caret_ > 0) characters.erase(caret_ - 1, 1);
            ChangeText(std::move(characters), caret_ - 1);
            return true;
        case Key::Delete:
            if (caret_ < length) characters.erase(caret_, 1);
            ChangeText(std::move(characters), caret_);
            return true;
        case Key::Left:
            caret_ = std::max(0, caret_ - 1);
            return true;
        case Key::Right:
            caret_ = std::min(length, caret_ + 1);
            return true;
        case Key::Home:
            caret_ = 0;
            return true;
        case Key::End:
            caret_ = length;
            return true;
        case Key::Enter:
            EndEdit(false);
            return true;
        case Key::Escape:
            EndEdit(true);
            return true;
        default:
            return false;
    }
}

void UiTextField::OnSelect(BaseEventData& eventData) {
    UiSelectable::OnSelect(eventData);
    // Selecting again during an edit must not replace textAtFocus_, or Escape would restore the
    // half-edited text.
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    textAtFocus_ = text_;
    caret_ = static_cast<int>(Characters().size());
    focusTime_ = Time::unscaledTime();
}

void UiTextField::OnDeselect(BaseEventData& eventData) {
    UiSelectable::OnDeselect(eventData);
    if (focused_) EndEdit(false);
}

void UiTextField::OnPointerClick(PointerEventData& eventData) {
    if (IsInteractable() && !focused_) UiEventSystem::Current().SetSelectedGameObject(sceneObject());
}

void UiTextField::EndEdit(bool restore) {
    if (!focused_) return;
    // Cleared first, so that the deselection at the end finds no edit to close and onEndEdit is
    // raised once.
    focused_ = false;
    // Goes through SetText, so onValueChanged comes before onEndEdit if the text differs.
    if (restore) SetText(textAtFocus_);
    // A handler may destroy this field, so self is checked before members are used again.
    Ref<UiTextField> self(this);
    onEndEdit.Invoke(text_);
    // Enter and Escape end the edit without a new selection, so let go of it.
    if (self && UiEventSystem::Current().currentSelectedGameObject() == sceneObject()) {
        UiEventSystem::Current().SetSelectedGameObject(nullptr);
    }
}

void UiTextField::LateUpdate() {
    UiSelectable::LateUpdate();
    if (UiLabel* label = textComponent.get()) {
        // The caret blinks twice a second while editing.
        bool caretShown = focused_ && std::fmod(Time::unscaledTime() - focusTime_, 1.0f) < 0.5f;
        std::u32string shown = Characters();
        // The caret shows in the first half of each second since focus: at 1.2 seconds it is
        // visible, at 1.7 hidden.
        if (caretShown) shown.insert(shown.begin() + std::min<size_t>(caret_, shown.size()), U'|');
        label->text = EncodeUtf8(shown);
    }
    UiLabel* hint = placeholder.get();
    if (hint != nullptr && hint->enabled() != text_.empty()) hint->SetEnabled(text_.empty());
}

}  // namespace engine
