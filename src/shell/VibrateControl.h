// VibrateControl: the buttons of a vibration test panel.
#pragma once

#include "game/Vibration.h"
#include "platform/core/Engine.h"

namespace iv {

class VibrateControl : public Component {
public:
    void Btn1() { Vibration::Vibrate(engine(), 55); }
    void Btn2() { Vibration::Vibrate(engine(), 1000); }
    void Btn3() { Vibration::Vibrate(engine(), 5000); }
};

}  // namespace iv
