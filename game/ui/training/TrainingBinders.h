#pragma once

#include "engine/core/Routine.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

namespace Engine {
class Image;
}

namespace Brim {

/// Shows its object while the value has just gone up, and hides it when it stays or falls.
class DD_ActivateOnValueIncreased final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_ActivateOnValueIncreased>& type);

private:
    void OnVariableUpdated(const Engine::Value& val) override;

    float m_previousValue = 0;
};

/// Fills a filled image to the fraction of a value such as a level and its progress, sweeping the bar once for each
/// whole unit that the value crosses on its way, up or down. At or above the maximum the bar is full.
class DD_OverflowInterpImageFillAmount final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_OverflowInterpImageFillAmount>& type);

    float m_from = 0;
    float m_to = 1;
    float m_sourceFrom = 0;
    float m_sourceTo = 1;
    float m_increaseTime = 0.5F;
    float m_decreaseTime = 0.5F;
    float m_max = 1;
    bool m_waitForScreenTransitions = false;
    float m_delay = 0;

    /// The fill that a value shows once any sweep is over.
    float TargetFill(float value) const;

private:
    void Initialise() override;
    void OnVariableUpdated(const Engine::Value& val) override;
    void OnEnable() override { m_hasStarted = false; }
    void OnDisable() override { m_lastValue = 0; }
    Engine::Routine Fill(float target, float value, float previous);
    /// Moves the fill towards the end at that many units a second; answers whether it has got there.
    bool Step(float end, float speed);

    Engine::Handle<Engine::Image> m_image;
    Engine::RoutineHandle m_routine;
    bool m_hasStarted = false;
    float m_lastValue = 0;
};

/// Sets the maximum of the fill bar on its object from a value.
class DD_SetOverflowInterpImageFillAmountMax final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_SetOverflowInterpImageFillAmountMax>& type);

private:
    void Awake() override;
    void OnVariableUpdated(const Engine::Value& val) override;

    Engine::Handle<DD_OverflowInterpImageFillAmount> m_overflow;
};

}  // namespace Brim
