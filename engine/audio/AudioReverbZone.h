#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The echo of the place, which every source is heard in unless it bypasses reverb zones. The sources have no
/// position, so the zone is where the listener is for as long as it is enabled; the last one enabled holds.
class AudioReverbZone final : public Component {
public:
    static void Describe(Type<AudioReverbZone>& type);

    float decayTime = ReverbSettings().decayTime;  ///< Seconds.
    float level = ReverbSettings().level;          ///< Of the echo, from 0 to 1.

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
