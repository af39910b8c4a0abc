// SdlAudioOutput: the sound device. The game mixes each frame on its own thread and writes the
// block here; the device's callback only copies from a lock-free ring, so a slow frame costs a
// moment of silence, never a stall in the callback.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioRing.h"

namespace iv {

class SdlAudioOutput : public AudioOutput {
public:
    // Samples kept queued ahead of the device: enough to ride over one late frame.
    static constexpr size_t kTargetQueue = 2048;
    // Above this the device is falling behind the game clock; the excess is dropped.
    static constexpr size_t kMaxQueue = 8192;

    // Opens the default device for mono float samples at `sampleRate` (SDL converts to what the
    // device wants). Null, with the reason in error, when there is no usable device.
    static std::unique_ptr<SdlAudioOutput> Open(int sampleRate, std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Write(const float* samples, size_t count) override;
    const std::string& deviceDescription() const { return description; }

private:
    SdlAudioOutput() : ring(kMaxQueue * 2) {}
    static void Callback(void* self, unsigned char* stream, int bytes);
    AudioRing ring;
    unsigned int device = 0;
    std::string description;
};

}  // namespace iv
