#pragma once
// A single-line text entry. Selecting it (a press on it, or ActivateInputField) focuses it;
// while focused it takes the frame's typed characters (Input::inputString(); control
// characters there are ignored), Backspace removes the last character and Return ends the
// edit, as does losing the selection. Each character is checked against the content type
// and the character limit (counted in characters, not bytes); text set by code is checked
// the same way. Password fields keep the real text and show it hidden.
#include "platform/engine/Event.h"
#include "platform/engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

enum class InputContentType { Standard, EmailAddress, Password, IntegerNumber };
enum class InputType { Standard, Password };

class InputField : public Selectable, public IPointerClickHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Ref<Text> textComponent;  // shows displayText()
    Ref<Graphic> placeholder; // enabled while the text is empty
    char asteriskChar = '*';
    // On phones: hide the platform's text box shown above the on-screen keyboard.
    bool shouldHideMobileInput = false;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { Replace(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Replace(text, false); }

    InputContentType contentType() const { return contentType_; }
    void SetContentType(InputContentType type);
    // Password for password fields: the renderer must not show the characters.
    InputType inputType() const;
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);  // 0: no limit

    // The text as it should be shown: one asteriskChar per character for passwords.
    std::string displayText() const;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    // Whether `c` (one UTF-8 character) may follow the current text.
    bool Accepts(std::string_view c) const;
    // Appends what the content type and the limit allow; true when the text changed.
    bool Append(std::string_view typed);
    void Replace(std::string_view text, bool notify);
    void Changed(bool notify);
    void UpdateLabel();

    std::string text_;
    InputContentType contentType_ = InputContentType::Standard;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace engine
