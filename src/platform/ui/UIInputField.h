// A one-line text entry. While selected it takes typed printable ASCII (32..126) up to
// characterLimit (0 = no limit) and Backspace; Enter ends the edit (onEndEdit), Enter again
// resumes it. The text is shown on textComponent, with the placeholder while empty.
#pragma once

#include <string>

#include "platform/ui/UIEvent.h"
#include "platform/ui/UISelectable.h"
#include "platform/ui/UIText.h"

namespace iv {

class UIInputField : public UISelectable, public IPointerClickHandler, public ISubmitHandler {
public:
    int characterLimit = 0;
    ComponentRef<UIText> textComponent;
    ComponentRef<UIText> placeholder;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& Text() const { return text; }
    // Characters outside printable ASCII are dropped and the limit applies, as for typing.
    void SetText(const std::string& value);
    bool IsFocused() const { return focused; }
    // What the player typed this frame, while focused.
    void Type(const std::string& typed, int backspaces);

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(const PointerEventData&) override;
    void OnSubmit() override;
    bool OnMove(MoveDirection dir) override;
    void Start() override;
    // Fields join a list of their kind while enabled (EnabledComponents), so the page's text box
    // finds none on a screen without one without walking its canvases every frame.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string Filtered(const std::string& value) const;
    void EndEdit();
    void Show();
    std::string text;
    bool focused = false;
};

}  // namespace iv
