// ConfirmDialog: a modal question before a step that cannot be taken back (quitting the game,
// clearing the editor's map). YES does it, NO (or Escape) leaves everything as it was; either way
// the dialog goes. Made from the "ConfirmDialog" template, which the scenes register.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace iv {

class ConfirmDialog : public Component {
public:
    static constexpr const char* kTemplate = "ConfirmDialog";

    // Template data.
    ObjectRef questionText;  // carries a UIText
    ObjectRef yesButton;
    ObjectRef noButton;
    ObjectRef yesLabel;  // carries a UIText

    // Shows the question; the highlight starts on YES when selectYes, else on NO. Null when the
    // template is missing (reported as an unanswered call).
    static ConfirmDialog* Ask(Engine& engine, const std::string& question, const std::string& yes,
                              std::function<void()> onYes, bool selectYes = false);
    // Whether one is up: the screen under it leaves its keys alone.
    static bool IsOpen(Engine& engine);

    void Button_Yes();
    void Button_No();

private:
    std::function<void()> onYes;
    ObjectRef returnTo;  // what had the highlight: it has it again when the dialog goes
    bool answered = false;
    void GiveBackSelection();
};

}  // namespace iv
