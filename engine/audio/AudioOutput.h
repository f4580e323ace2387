#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"

namespace Engine {

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    float lowPass = 0;  ///< The cut-off in hertz.
    bool loop = false;
    bool reverb = true;  ///< Heard in the reverb of the place, when there is one.
};

/// The echo of the place where the sounds are heard.
struct ReverbSettings {
    float decayTime = 1.5f;  ///< Seconds.
    float level = 0.3f;      ///< Of the echo, from 0 to 1.
};

/// A clip sounding on the device, until this is dropped.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void Apply(const VoiceSettings& settings) = 0;
};

/// The sound device. Until it is opened, and on a machine without one, the game runs silently.
namespace AudioOutput {

inline constexpr int LoopbackSampleRate = 44100;

/// Returns false when there is no device. A reset of the engine closes it.
bool Open();
/// Opens a device that makes no sound, and whose mono mix is read with Render.
bool OpenLoopback();
std::vector<float> Render(int samples);
bool IsOpen();

/// None for a dry place. It holds until changed, also over a device opened later.
void SetReverb(std::optional<ReverbSettings> reverb);

/// Null when no device is open, or it has no voice left.
std::unique_ptr<AudioVoice> Play(const Ref<AudioClip>& clip, float fromSeconds, const VoiceSettings& settings);

}  // namespace AudioOutput
}  // namespace Engine
