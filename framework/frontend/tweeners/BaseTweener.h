#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace KW::Frontend {

/// Animates one value of its object. It plays exactly while it is enabled, so one that something else starts is
/// written with `enabled="false"`.
class BaseTweener : public Engine::Component {
public:
    ENGINE_ENUM(eEndBehaviour, Stop, Loop, PingPong);

    static void Describe(Engine::Type<BaseTweener>& type);

    /// From the start, or backwards from the end, after the delay.
    void Play(bool forward);
    void Resume(bool forward);
    void Stop() { SetEnabled(false); }
    /// Shows the value at `t`, in seconds or as a share of the pass, and leaves the playing as it is.
    void Sample(float t, bool isNormalised);
    /// Looks for the components that it drives.
    void Cache(bool force);

    float m_delay = 0;     ///< Seconds.
    float m_duration = 1;  ///< Seconds of one pass.
    Engine::Curve m_curve = Engine::Curve::Linear(0, 0, 1, 1);
    eEndBehaviour m_endBehaviour = eEndBehaviour::Stop;
    bool m_isRealtime = false;
    Engine::Event<> m_onFinish;
    Engine::Event<> m_onLoop;

    float m_delayT = 0;  ///< How much of the delay has passed.
    float m_t = 0;       ///< Seconds into the pass.
    bool m_forward = true;

protected:
    /// Is given the curve's output.
    virtual void Show(float fraction) = 0;
    virtual void CacheReferences() {}

    void Awake() override { Cache(false); }

private:
    void Update() override;
    void Advance(float seconds);
    float Wrapped(float t) const;

    bool m_cached = false;
};

}  // namespace KW::Frontend
