/*
 * Ties values of a data dictionary to scene objects: one binder switches its object on when a
 * number grows, one animates a fill bar, and one hands that bar its maximum. For each new value
 * the bar works out where to end and replaces the running Fill routine, which waits, sweeps across
 * whole units and settles by way of Step. The maximum is read only when a value arrives, so a new
 * one shows from the bar's next value on.
 */
#include "game/ui/training/TrainingBinders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "framework/core/Debug.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(DD_ActivateOnValueIncreased);
ENGINE_REGISTER(DD_OverflowInterpImageFillAmount);
ENGINE_REGISTER(DD_SetOverflowInterpImageFillAmountMax);

void DD_ActivateOnValueIncreased::Describe(Type<DD_ActivateOnValueIncreased>& type) {
    type.Base<UIDataDictionaryListener>();
}

void DD_ActivateOnValueIncreased::OnVariableUpdated(const Value& val) {
    const float value = ConvertValueToFloat(val);
    // The comparison starts from 0, so a first value of 3 shows the object, and a second 3 hides
    // it again.
    GetSceneObject()->SetActive(value > m_previousValue);
    m_previousValue = value;
}

void DD_OverflowInterpImageFillAmount::Describe(Type<DD_OverflowInterpImageFillAmount>& type) {
    type.Base<UIDataDictionaryListener>()
        .Field("m_from", &DD_OverflowInterpImageFillAmount::m_from)
        .Field("m_to", &DD_OverflowInterpImageFillAmount::m_to)
        .Field("m_sourceFrom", &DD_OverflowInterpImageFillAmount::m_sourceFrom)
        .Field("m_sourceTo", &DD_OverflowInterpImageFillAmount::m_sourceTo)
        .Field("m_increaseTime", &DD_OverflowInterpImageFillAmount::m_increaseTime)
        .Field("m_decreaseTime", &DD_OverflowInterpImageFillAmount::m_decreaseTime)
        .Field("m_max", &DD_OverflowInterpImageFillAmount::m_max)
        .Field("m_waitForScreenTransitions", &DD_OverflowInterpImageFillAmount::m_waitForScreenTransitions)
        .Field("m_delay", &DD_OverflowInterpImageFillAmount::m_delay);
}

void DD_OverflowInterpImageFillAmount::Initialise() {
    m_image = GetComponent<Image>();
    if (!m_image) return;
    m_lastValue = m_image->FillAmount();
    if (m_image->ImageType() != Image::eType::Filled)
        KW::Debug::LogError("DD_InterpImageFillAmount currently only supports Images set to type Filled");
}

// With the default ranges and a maximum of 5, a value of 2.25 leaves 0.25 after the modulo and
// fills a quarter. A value of 5 is caught by the first test and gives 1, where the modulo would
// give 0.
float DD_OverflowInterpImageFillAmount::TargetFill(float value) const {
    if (value >= m_max) return 1;
    // An empty source range would make the division below divide by zero.
    if (m_sourceFrom == m_sourceTo) return m_from;
    const float share = (std::fmod(value, m_sourceTo) - m_sourceFrom) / (m_sourceTo - m_sourceFrom);
    return m_from + (m_to - m_from) * std::clamp(share, 0.0F, 1.0F);
}

void DD_OverflowInterpImageFillAmount::OnVariableUpdated(const Value& val) {
    if (val.IsNull() || !m_image) return;
    const float value = ConvertValueToFloat(val);
    const float target = TargetFill(value);
    // The first value after an enable is set at once, without a sweep. So is a value that comes
    // while the object is inactive.
    if (!m_hasStarted || !IsActiveAndEnabled()) {
        m_image->SetFillAmount(target);
        m_hasStarted = true;
        m_lastValue = value;
        return;
    }
    // The old routine has to stop first, or both would write the fill in the same frame. The new
    // one goes on from wherever the bar stands.
    std::exchange(m_routine, {}).Stop();
    m_routine = StartRoutine(Fill(target, value, m_lastValue));
    m_lastValue = value;
}

bool DD_OverflowInterpImageFillAmount::Step(float end, float speed) {
    const float fill = m_image->FillAmount();
    const float step = speed * Time::DeltaTime();
    // The last move assigns the end itself, so the bar does not overshoot, and the exact
    // comparison below is not defeated by rounding.
    m_image->SetFillAmount(std::abs(end - fill) <= step ? end : fill + (end > fill ? step : -step));
    return m_image->FillAmount() == end;
}

Routine DD_OverflowInterpImageFillAmount::Fill(float target, float value, float previous) {
    if (m_waitForScreenTransitions) {
        while (KW::Frontend::FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
    }
    if (m_delay > 0) co_await WaitSeconds(m_delay);

    const bool rising = value >= previous;
    // From 1.5 to 3.25 with a maximum of 5, the floors 1 and 3 give two sweeps, from 0.5 to 1 and
    // from 0 to 1; the bar then drops to 0 and rises to 0.25. Back from 3.25 to 1.5, the fall of
    // 1.75 gives one sweep down to 0, after which the bar starts again full and sinks to 0.5.
    if (std::floor(value) != std::floor(previous)) {
        // A fall of less than one unit across a whole number makes no sweep.
        const int sweeps = rising ? static_cast<int>(std::abs(std::floor(value) - std::floor(previous)))
                                  : static_cast<int>(std::floor(previous - value));
        const float time = rising ? m_increaseTime : m_decreaseTime;
        for (int sweep = 0; sweep < sweeps && time > 0; ++sweep) {
            const float end = rising ? 1.0F : 0.0F;
            if (m_image->FillAmount() == end) m_image->SetFillAmount(1 - end);
            // The speed follows from the distance left, so a partial sweep takes as long as a
            // whole one.
            const float speed = std::abs(end - m_image->FillAmount()) / time;
            while (!Step(end, speed)) co_await NextFrame();
        }
        if (rising && target < m_image->FillAmount()) m_image->SetFillAmount(0);
        if (!rising && target > m_image->FillAmount()) m_image->SetFillAmount(1);
    }

    const float fill = m_image->FillAmount();
    const float time = target > fill ? m_increaseTime : m_decreaseTime;
    // A time of zero or less means no animation, and it must not reach the division below.
    if (time <= 0) {
        m_image->SetFillAmount(target);
        co_return;
    }
    const float speed = std::abs(target - fill) / time;
    while (!Step(target, speed)) co_await NextFrame();
}

void DD_SetOverflowInterpImageFillAmountMax::Describe(Type<DD_SetOverflowInterpImageFillAmountMax>& type) {
    type.Base<UIDataDictionaryListener>();
}

void DD_SetOverflowInterpImageFillAmountMax::Awake() {
    UIDataDictionaryListener::Awake();
    m_overflow = GetComponent<DD_OverflowInterpImageFillAmount>();
}

void DD_SetOverflowInterpImageFillAmountMax::OnVariableUpdated(const Value& val) {
    if (m_overflow) m_overflow->m_max = ConvertValueToFloat(val);
}

}  // namespace Brim
