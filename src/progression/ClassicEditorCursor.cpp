/*
 * Keeps a row and column on the editor's field and turns moves and paint keys into calls to
 * ClassicEditor::Paint. OnMove takes a single step, while Update times a held direction and adds
 * the repeats; both go through Step, which guards the bounds. The flag keysInUse follows whichever
 * device acted last: steps, paints and selection raise it, a pointer press drops it.
 */
#include "progression/ClassicEditorCursor.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "progression/ClassicEditor.h"

namespace iv {

void ClassicEditorCursor::Start() {
    UISelectable::Start();
    // The editor opens with the keys on the grid.
    if (auto* events = EventSystem::Of(engine()); events && !events->currentSelectedGameObject())
        events->SetSelectedGameObject(&gameObject());
}

// A refused step leaves row, column and keysInUse as they were: Up from row 0 gives r = -1 and
// returns false. OnMove hands that result on to its caller.
bool ClassicEditorCursor::Step(MoveDirection dir) {
    int r = row, c = column;
    switch (dir) {
        case MoveDirection::Up: --r; break;
        case MoveDirection::Down: ++r; break;
        case MoveDirection::Left: --c; break;
        case MoveDirection::Right: ++c; break;
    }
    if (r < 0 || c < 0 || r >= ClassicEditor::kFieldSize || c >= ClassicEditor::kFieldSize) return false;
    row = r;
    column = c;
    keysInUse = true;
    // Tested after the move, so the paint lands on the cell just entered.
    if (Input(engine().input()).GetButton("Jump")) PaintHere();
    return true;
}

bool ClassicEditorCursor::OnMove(MoveDirection dir) {
    // A fresh move has already stepped once, so the repeat must wait its full delay again.
    heldFor = sinceRepeat = 0;
    return Step(dir);
}

void ClassicEditorCursor::OnSubmit() { PaintHere(); }

void ClassicEditorCursor::OnPointerDown(const PointerEventData& e) {
    UISelectable::OnPointerDown(e);
    keysInUse = false;
}

void ClassicEditorCursor::OnSelect() {
    UISelectable::OnSelect();
    keysInUse = true;  // a pointer press that selects the grid clears it straight after
}

void ClassicEditorCursor::PaintHere() {
    keysInUse = true;
    if (ClassicEditor* e = editor.Get()) e->Paint(ClassicEditor::CellCentre(row, column));
}

bool ClassicEditorCursor::HeldDirection(MoveDirection& dir) const {
    const InputState& in = engine().input();
    const float threshold = 0.5f;
    // The first match wins, so vertical beats horizontal: a stick at padX 0.8, padY 0.6 moves Up.
    if (in.Held(Key::Up) || in.PadHeld(PadButton::DpadUp) || in.padY > threshold) {
        dir = MoveDirection::Up;
    } else if (in.Held(Key::Down) || in.PadHeld(PadButton::DpadDown) || in.padY < -threshold) {
        dir = MoveDirection::Down;
    } else if (in.Held(Key::Left) || in.PadHeld(PadButton::DpadLeft) || in.padX < -threshold) {
        dir = MoveDirection::Left;
    } else if (in.Held(Key::Right) || in.PadHeld(PadButton::DpadRight) || in.padX > threshold) {
        dir = MoveDirection::Right;
    } else {
        return false;
    }
    return true;
}

void ClassicEditorCursor::Update() {
    if (!IsSelected()) {
        heldFor = sinceRepeat = 0;
        return;
    }
    // Space paints as Enter and pad A do (those reach the cursor as a submit).
    if (engine().input().Pressed(Key::Space)) PaintHere();
    MoveDirection dir;
    if (!HeldDirection(dir)) {
        heldFor = sinceRepeat = 0;
        return;
    }
    const double dt = engine().time().unscaledDeltaTime;
    heldFor += dt;
    if (heldFor < kRepeatDelay) return;
    sinceRepeat += dt;
    // A slow frame takes several steps, so no cell is jumped over: 0.2 s gives two and carries
    // 0.06 s over.
    while (sinceRepeat >= kRepeatEvery) {
        sinceRepeat -= kRepeatEvery;
        if (!Step(dir)) {
            // At the edge the leftover time is dropped. The false result stays here, so a held
            // direction stops at the edge.
            sinceRepeat = 0;
            break;
        }
    }
}

}  // namespace iv
