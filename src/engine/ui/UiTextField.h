#pragma once
// A one-line text input. Selecting it (a tap, or code) starts editing: typed text goes in at the
// caret, Backspace/Delete/Left/Right/Home/End edit, Enter ends the edit, Escape ends it restoring the
// text it had. Ending an edit in any way (also by selecting something else) raises onEndEdit.
#include <string>

#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class UiLabel;

enum class UiContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

class UiTextField : public Cloneable<UiTextField, UiSelectable>,
                    public ITextInputHandler,
                    public IPointerClickHandler {
  public:
    // Shows the text (with the caret while editing) and, when the text is empty, the placeholder.
    Ref<UiLabel> textComponent;
    Ref<UiLabel> placeholder;
    UiContentType contentType = UiContentType::Standard;
    int characterLimit = 0;  // in characters; 0: none

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (raising onValueChanged when it changes) and puts the caret at its end.
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }  // in characters

    void LateUpdate() override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnTextInput(const std::string& utf8) override;
    bool OnEditKey(Key key) override;

  private:
    bool Accepts(char32_t c, const std::u32string& current, int at) const;
    void ChangeText(std::u32string text, int caret);
    void EndEdit(bool restore);
    std::u32string Characters() const;

    std::string text_;
    std::string textAtFocus_;
    int caret_ = 0;
    bool focused_ = false;
    float focusTime_ = 0;
};

}  // namespace engine
