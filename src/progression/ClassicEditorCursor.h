// ClassicEditorCursor: the editor's grid for keys and the pad. While the grid is selected the
// arrows, the d-pad and the stick move a cursor over its cells (held, they repeat), and Enter,
// Space or pad A paint the cell under it; moving with Space or pad A held paints as it goes. A
// move off the edge of the grid goes on to the editor's buttons beside it.
#pragma once

#include "platform/ui/UIEventHandlers.h"
#include "platform/ui/UISelectable.h"

namespace iv {

class ClassicEditor;

class ClassicEditorCursor : public UISelectable, public ISubmitHandler {
public:
    static constexpr double kRepeatDelay = 0.35;  // seconds a held direction waits before repeating
    static constexpr double kRepeatEvery = 0.07;

    ComponentRef<ClassicEditor> editor;
    int row = 12;
    int column = 12;
    // The keys or the pad brought the selection here or moved the cursor since the last pointer
    // press: the cursor is shown.
    bool keysInUse = false;

    void Start() override;
    void Update() override;
    bool OnMove(MoveDirection dir) override;
    void OnSubmit() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnSelect() override;

    bool Step(MoveDirection dir);  // one cell; false at the edge
    void PaintHere();

private:
    bool HeldDirection(MoveDirection& dir) const;
    double heldFor = 0;
    double sinceRepeat = 0;
};

}  // namespace iv
