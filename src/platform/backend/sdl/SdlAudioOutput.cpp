/*
 * Carries samples from Write to SDL's audio callback through the ring the two share. Open puts a
 * lead of silence in the ring before it starts the device, Write rebuilds that lead when the queue
 * has run low, and the callback takes what is there and fills the rest with zeros.
 */
#include "platform/backend/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace iv {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int sampleRate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    // The callback keeps this raw pointer, so the object must stay at one address until the device
    // is closed.
    want.userdata = out.get();
    SDL_AudioSpec have{};
    out->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    out->description = std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ", " +
                       std::to_string(have.freq) + " Hz";
    // A little silence first, so the first frames have room before the device drains the queue.
    std::vector<float> lead(kTargetQueue, 0.0f);
    out->ring.Write(lead.data(), lead.size());
    SDL_PauseAudioDevice(out->device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing the device ends the callbacks, which read the ring, before the ring is destroyed.
    if (device) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Write(const float* samples, size_t count) {
    size_t queued = ring.Size();
    // The limit is 512: with 300 queued, 1748 zeros bring the queue back to 2048.
    if (queued < kTargetQueue / 4) {
        // The device ran dry (a long frame): rebuild the lead so it does not crackle from now on.
        std::vector<float> lead(kTargetQueue - queued, 0.0f);
        ring.Write(lead.data(), lead.size());
        queued = ring.Size();
    }
    // With 8000 queued there is room for 192; the rest of the block is dropped.
    size_t room = queued < kMaxQueue ? kMaxQueue - queued : 0;
    ring.Write(samples, std::min(count, room));
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const size_t count = static_cast<size_t>(bytes) / sizeof(float);
    size_t got = out->ring.Read(samples, count);
    std::fill(samples + got, samples + count, 0.0f);
}

}  // namespace iv
