// The mixed sound through the page's Web Audio: each frame's samples are queued as one short
// buffer right after the one before. Browsers hold the sound back until the player first touches
// the page or presses a key (the page script starts it then); until then samples are dropped.
#pragma once

#include "platform/audio/AudioOutput.h"

namespace iv {

class WebAudioOutput : public AudioOutput {
public:
    void Write(const float* samples, size_t count) override;
    // Once the page has made its sound (the first touch, click or key).
    bool Audible() override;

private:
    bool started = false;
};

}  // namespace iv
