/*
 * Decodes a .wav asset through SDL into an AudioClip, and registers that decoder for the
 * extension. SDL's buffer lasts only as long as the decoding, since the clip gets a copy of the
 * samples. Sound that is not 16-bit in the machine's byte order, or has more than two channels,
 * gives null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_audio.h>

#include "engine/assets/Assets.h"
#include "engine/core/ScopeGuard.h"
#include "engine/platform/LoadedLibrary.h"

namespace Engine {
namespace {

// SDL is called through the loaded library, so that a program that never opens a window never loads it.
BRIM_LOADED_FUNCTION(Sdl, SDL_FreeWAV);
BRIM_LOADED_FUNCTION(Sdl, SDL_LoadWAV_RW);
BRIM_LOADED_FUNCTION(Sdl, SDL_RWFromConstMem);

Ref<AudioClip> DecodeWave(const AssetFile& file) {
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 size = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    // The 1 has SDL close the stream on success and on failure alike, so neither return has to.
    if (!SDL_LoadWAV_RW(stream, 1, &format, &data, &size)) return nullptr;
    const ScopeGuard release([data] { SDL_FreeWAV(data); });
    if (format.format != AUDIO_S16SYS || format.channels > 2) return nullptr;

    const auto* samples = reinterpret_cast<const std::int16_t*>(data);
    // SDL counts bytes: 8 of them make 4 samples, or 2 stereo frames.
    return Make<AudioClip>(std::filesystem::path(file.path).filename(),
                           std::vector(samples, samples + size / sizeof *samples), format.channels, format.freq);
}

const AssetLoader<AudioClip> g_loader({".wav"}, &DecodeWave, eAssetLife::AcrossResets);

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_sampleRate(sampleRate) {}

float AudioClip::Length() const {
    // The samples of both channels are counted, so 88200 of them in stereo at 44100 Hz last one
    // second.
    return static_cast<float>(m_samples.size()) / static_cast<float>(m_channels * m_sampleRate);
}

}  // namespace Engine
