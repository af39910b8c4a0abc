/*
 * Builds a question from a template, fills in its texts and moves the highlight to one of its
 * buttons. The first answer counts: it gives the highlight back and removes the dialog, and YES
 * then runs the caller's action.
 */
#include "game/ConfirmDialog.h"

#include "platform/core/Unanswered.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIText.h"

namespace iv {

ConfirmDialog* ConfirmDialog::Ask(Engine& engine, const std::string& question, const std::string& yes,
                                  std::function<void()> onYes, bool selectYes) {
    GameObject* o = engine.Instantiate(kTemplate, {0, 0, 0});
    ConfirmDialog* dialog = o ? o->GetComponent<ConfirmDialog>() : nullptr;
    if (!dialog) {
        ReportUnanswered(std::string("ConfirmDialog: the template \"") + kTemplate + "\"");
        return nullptr;
    }
    dialog->onYes = std::move(onYes);
    // A missing text object or UIText leaves the template's wording in place; the dialog still
    // opens.
    if (UIText* t = dialog->questionText ? dialog->questionText->GetComponent<UIText>() : nullptr) t->text = question;
    if (UIText* t = dialog->yesLabel ? dialog->yesLabel->GetComponent<UIText>() : nullptr) t->text = yes;
    if (EventSystem* events = EventSystem::Of(engine)) {
        // Read before the next line moves the highlight, or the dialog would remember its own
        // button.
        if (GameObject* before = events->currentSelectedGameObject()) dialog->returnTo = ObjectRef(*before);
        events->SetSelectedGameObject(selectYes ? dialog->yesButton.Get() : dialog->noButton.Get());
    }
    return dialog;
}

bool ConfirmDialog::IsOpen(Engine& engine) { return engine.FindObjectOfType<ConfirmDialog>() != nullptr; }

void ConfirmDialog::Button_Yes() {
    if (answered) return;
    answered = true;
    GiveBackSelection();
    engine().Destroy(gameObject());
    // Runs after the highlight is given back, so a selection made by the action itself is not
    // overwritten.
    if (onYes) onYes();
}

void ConfirmDialog::Button_No() {
    if (answered) return;
    answered = true;
    GiveBackSelection();
    engine().Destroy(gameObject());
}

void ConfirmDialog::GiveBackSelection() {
    if (EventSystem* events = EventSystem::Of(engine())) events->SetSelectedGameObject(returnTo.Get());
}

}  // namespace iv
