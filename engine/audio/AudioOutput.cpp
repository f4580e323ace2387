/*
 * Plays clips through OpenAL on one shared device, which is either a real one or a loopback whose
 * mix is read back. Opening stores the device in a global, and playing a clip makes a voice that
 * holds one OpenAL source and a share of the device. The device keeps the uploaded samples, one
 * buffer per clip, and the one filter and reverb slot that the voices use. The reverb settings are
 * kept apart from the device, so they can be set before it is opened.
 */
#include "engine/audio/AudioOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/platform/LoadedLibrary.h"

namespace Engine {
namespace {

// OpenAL is called through the loaded library, so that a program that plays no sound never loads it.
BRIM_LOADED_FUNCTION(OpenAl, alAuxiliaryEffectSlotf);
BRIM_LOADED_FUNCTION(OpenAl, alAuxiliaryEffectSloti);
BRIM_LOADED_FUNCTION(OpenAl, alBufferData);
BRIM_LOADED_FUNCTION(OpenAl, alDeleteAuxiliaryEffectSlots);
BRIM_LOADED_FUNCTION(OpenAl, alDeleteBuffers);
BRIM_LOADED_FUNCTION(OpenAl, alDeleteEffects);
BRIM_LOADED_FUNCTION(OpenAl, alDeleteFilters);
BRIM_LOADED_FUNCTION(OpenAl, alDeleteSources);
BRIM_LOADED_FUNCTION(OpenAl, alEffectf);
BRIM_LOADED_FUNCTION(OpenAl, alEffecti);
BRIM_LOADED_FUNCTION(OpenAl, alFilterf);
BRIM_LOADED_FUNCTION(OpenAl, alFilteri);
BRIM_LOADED_FUNCTION(OpenAl, alGenAuxiliaryEffectSlots);
BRIM_LOADED_FUNCTION(OpenAl, alGenBuffers);
BRIM_LOADED_FUNCTION(OpenAl, alGenEffects);
BRIM_LOADED_FUNCTION(OpenAl, alGenFilters);
BRIM_LOADED_FUNCTION(OpenAl, alGenSources);
BRIM_LOADED_FUNCTION(OpenAl, alIsSource);
BRIM_LOADED_FUNCTION(OpenAl, alSource3i);
BRIM_LOADED_FUNCTION(OpenAl, alSourcePlay);
BRIM_LOADED_FUNCTION(OpenAl, alSourcef);
BRIM_LOADED_FUNCTION(OpenAl, alSourcei);
BRIM_LOADED_FUNCTION(OpenAl, alcCloseDevice);
BRIM_LOADED_FUNCTION(OpenAl, alcCreateContext);
BRIM_LOADED_FUNCTION(OpenAl, alcDestroyContext);
BRIM_LOADED_FUNCTION(OpenAl, alcIsExtensionPresent);
BRIM_LOADED_FUNCTION(OpenAl, alcLoopbackOpenDeviceSOFT);
BRIM_LOADED_FUNCTION(OpenAl, alcMakeContextCurrent);
BRIM_LOADED_FUNCTION(OpenAl, alcOpenDevice);
BRIM_LOADED_FUNCTION(OpenAl, alcRenderSamplesSOFT);

// Owns the device, its context and the OpenAL objects that voices share. It lives until the global
// and the last voice have let go of it.
class Device {
public:
    Device(ALCdevice* device, const ALCint* attributes) : m_device(device) {
        m_context = alcCreateContext(device, attributes);
        // OpenAL calls act on the current context, so this precedes the first of them. Making null
        // current succeeds, hence the second test.
        if (!alcMakeContextCurrent(m_context) || !m_context) return;
        alGenFilters(1, &m_filter);
        // Without the extension the slot stays 0, which the other methods take to mean that there
        // is no reverb.
        if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
            alGenEffects(1, &m_effect);
            alGenAuxiliaryEffectSlots(1, &m_slot);
        }
    }
    Device(const Device&) = delete;
    ~Device() {
        if (m_context) {
            // OpenAL does not delete a buffer that a source still uses. None does here: a voice
            // deletes its source before it gives up its share of the device.
            for (const Upload& upload : m_uploads) alDeleteBuffers(1, &upload.buffer);
            alDeleteFilters(1, &m_filter);
            if (m_slot) alDeleteAuxiliaryEffectSlots(1, &m_slot);
            if (m_effect) alDeleteEffects(1, &m_effect);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(m_context);
        }
        alcCloseDevice(m_device);
    }

    bool IsUsable() const { return m_context != nullptr; }

    ALuint BufferOf(const Ref<AudioClip>& clip) {
        // A freed clip has no voice left, since a voice holds a Ref to its clip, so its buffer can
        // be deleted.
        DropUploadsOfFreedClips();
        const auto uploaded = std::ranges::find(m_uploads, Handle(clip), &Upload::clip);
        if (uploaded != m_uploads.end()) return uploaded->buffer;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto bytes = static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t));
        // Two formats are enough, since the .wav decoder turns down clips with more than two
        // channels.
        alBufferData(buffer, clip->Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->Samples().data(),
                     bytes, clip->SampleRate());
        m_uploads.push_back({clip, buffer});
        return buffer;
    }

    /// A source copies the filter that it is given, so one serves them all.
    ALuint LowPassFilter(float cutOff) {
        // The library's filter is a shelf, set by its gain at a fixed frequency: take that of a two-pole low-pass.
        constexpr float ShelfFrequency = 5000;
        // A cut-off of 2500 gives a ratio of 0.5 and a gain of 0.25 for the high frequencies. From
        // 5000 up the gain is 1 and the filter changes nothing.
        const float ratio = std::min(cutOff / ShelfFrequency, 1.0f);
        alFilteri(m_filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alFilterf(m_filter, AL_LOWPASS_GAINHF, ratio * ratio);
        return m_filter;
    }

    /// Zero for a device that has no effects.
    ALuint ReverbSlot() const { return m_slot; }

    void SetReverb(const std::optional<ReverbSettings>& reverb) {
        if (!m_slot) return;
        // The slot copies the effect when it is attached, so the effect is filled in first and
        // attached again after each change. The decay time is clamped to the range OpenAL accepts,
        // as a value outside it is refused.
        if (reverb) {
            alEffecti(m_effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
            alEffectf(m_effect, AL_REVERB_DECAY_TIME, std::clamp(reverb->decayTime, 0.1f, 20.0f));
            alAuxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_effect));
            alAuxiliaryEffectSlotf(m_slot, AL_EFFECTSLOT_GAIN, std::clamp(reverb->level, 0.0f, 1.0f));
        } else {
            // Empties the slot while the sources stay connected to it, so no voice has to be
            // touched.
            alAuxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        }
    }

    void Render(std::vector<float>& samples) {
        // The library counts frames, not samples. The loopback is mono, so the two are the same.
        alcRenderSamplesSOFT(m_device, samples.data(), static_cast<ALCsizei>(samples.size()));
    }

private:
    struct Upload {
        Handle<AudioClip> clip;
        ALuint buffer;
    };

    void DropUploadsOfFreedClips() {
        std::erase_if(m_uploads, [](const Upload& upload) {
            if (!upload.clip) alDeleteBuffers(1, &upload.buffer);
            return !upload.clip;
        });
    }

    ALCdevice* m_device;
    ALCcontext* m_context = nullptr;
    ALuint m_filter = 0;
    ALuint m_effect = 0;
    ALuint m_slot = 0;
    std::vector<Upload> m_uploads;
};

// Owns one source. Its share of the device keeps the context alive for the source's deletion, even
// after the global has dropped the device.
class Voice final : public AudioVoice {
public:
    Voice(std::shared_ptr<Device> device, Ref<AudioClip> clip, ALuint source)
        : m_device(std::move(device)), m_clip(std::move(clip)), m_source(source) {
        alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_device->BufferOf(m_clip)));
    }
    Voice(const Voice&) = delete;
    ~Voice() override { alDeleteSources(1, &m_source); }

    void Apply(const VoiceSettings& settings) override {
        // OpenAL takes no pitch of zero or below, so a source that stands still by its own clock
        // creeps along here at a hundredth of its speed.
        constexpr float LowestPitch = 0.01f;
        alSourcef(m_source, AL_GAIN, settings.gain);
        alSourcef(m_source, AL_PITCH, std::max(settings.pitch, LowestPitch));
        alSourcei(m_source, AL_LOOPING, settings.loop);
        // The source keeps a copy of the filter, so a new cut-off is heard only once the filter is
        // set again.
        alSourcei(m_source, AL_DIRECT_FILTER, static_cast<ALint>(m_device->LowPassFilter(settings.lowPass)));
        if (m_device->ReverbSlot()) {
            // The null slot disconnects the send, which leaves just the direct, dry sound.
            const ALuint slot = settings.reverb ? m_device->ReverbSlot() : AL_EFFECTSLOT_NULL;
            alSource3i(m_source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot), 0, AL_FILTER_NULL);
        }
    }

private:
    std::shared_ptr<Device> m_device;
    Ref<AudioClip> m_clip;
    ALuint m_source;
};

Global<std::shared_ptr<Device>> g_device;
Global<std::optional<ReverbSettings>> g_reverb;

// Takes over the opened device: if it gets no context, the last shared pointer closes it on return
// and the global stays empty. A reverb set earlier is applied before the device is stored.
bool Use(ALCdevice* opened, const ALCint* attributes) {
    if (!opened) return false;
    auto device = std::make_shared<Device>(opened, attributes);
    if (device->IsUsable()) {
        device->SetReverb(*g_reverb);
        *g_device = std::move(device);
    }
    return *g_device != nullptr;
}

/// A sound card, or a sound server to reach one. Without either the library has nothing to open, and its back ends
/// would each report so at length.
bool HasSoundDevice() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Looks for sound card entries such as pcmC0D0p. If the directory cannot be read, the error
    // code is set and the loop runs zero times.
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/snd", ignored))
        if (entry.path().filename().string().starts_with("pcmC")) return true;
    if (fs::exists("/dev/dsp", ignored) || std::getenv("PULSE_SERVER")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime) return false;
    // Neither a card nor a variable was found, so a server's socket in the user's runtime
    // directory decides.
    return std::ranges::any_of(std::initializer_list<const char*>{"pulse/native", "pipewire-0"},
                               [&](const char* socket) { return fs::exists(fs::path(runtime) / socket, ignored); });
}

}  // namespace

bool AudioOutput::Open() {
    if (*g_device) return true;
    if (!HasSoundDevice()) {
        Log::Warning("No sound device was found: the game plays without sound.");
        return false;
    }
    return Use(alcOpenDevice(nullptr), nullptr);
}

bool AudioOutput::OpenLoopback() {
    // Pairs of a name and a value, ended by a zero.
    constexpr ALCint Format[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 LoopbackSampleRate,
                                 0};
    // The test comes first, so that no second device is opened when there is one already, be it
    // real or loopback.
    return !*g_device && Use(alcLoopbackOpenDeviceSOFT(nullptr), Format);
}

bool AudioOutput::IsOpen() { return *g_device != nullptr; }

void AudioOutput::SetReverb(std::optional<ReverbSettings> reverb) {
    *g_reverb = reverb;
    if (*g_device) (*g_device)->SetReverb(reverb);
}

std::vector<float> AudioOutput::Render(int samples) {
    // Starts as zeros, so without a device the caller gets silence of the length asked for.
    std::vector<float> mix(samples);
    if (*g_device) (*g_device)->Render(mix);
    return mix;
}

std::unique_ptr<AudioVoice> AudioOutput::Play(const Ref<AudioClip>& clip, float fromSeconds,
                                              const VoiceSettings& settings) {
    if (!*g_device) return nullptr;
    ALuint source = 0;
    alGenSources(1, &source);
    // When the device has no source left, the name stays 0, which is not a source.
    if (!alIsSource(source)) return nullptr;
    auto voice = std::make_unique<Voice>(*g_device, clip, source);
    // Levels and offset are set before the start, so the first sound is already right. The offset
    // needs the buffer, which the constructor has attached.
    voice->Apply(settings);
    alSourcef(source, AL_SEC_OFFSET, fromSeconds);
    alSourcePlay(source);
    return voice;
}

}  // namespace Engine
