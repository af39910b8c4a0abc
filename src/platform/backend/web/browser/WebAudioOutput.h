// The mixed sound through the page's Web Audio. The frames' samples go to the page in batches of
// about two frames: every call into the browser costs a slow phone's frame a good part of a
// millisecond, and the page plays each batch right after the one before (web/page.js, from an
// audio worklet's queue where it has one). Browsers hold the sound back until the player first
// touches the page or presses a key (the page script starts it then); until then samples are
// dropped.
#pragma once

#include <vector>

#include "platform/audio/AudioOutput.h"

namespace iv {

class WebAudioOutput : public AudioOutput {
public:
    // About two frames at 60 a second: the page's lead (web/page.js) covers a batch and a late
    // frame.
    static constexpr size_t kBatchSamples = 1400;

    void Write(const float* samples, size_t count) override;
    // Once the page has made its sound (the first touch, click or key).
    bool Audible() override;

private:
    bool started = false;
    std::vector<float> batch;
};

}  // namespace iv
