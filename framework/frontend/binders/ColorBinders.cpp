// Binders that colour and fade the UI.

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "framework/core/values/ConversionUtils.h"
#include "framework/frontend/binding/ValueListeners.h"

using namespace Engine;

namespace KW::Frontend {

// Null leaves the alpha as it was. Other values are written as they come, without clamping to the
// range from 0 to 1.
class DD_SetCanvasGroupAlpha final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        if (!val.IsNull()) GetComponent<CanvasGroup>()->alpha = val.ToFloat();
    }
};
ENGINE_REGISTER(DD_SetCanvasGroupAlpha);

// Choosing the value for a state is left to the base class. The two overrides only give it a way
// to write the group's alpha and to read what it is now.
class DD_SetAlphaByState final : public SetValueByStateListener<float> {
    void Apply(const float& alpha) override { GetComponent<CanvasGroup>()->alpha = alpha; }
    float GetCurrentValue() const override { return GetComponent<CanvasGroup>()->alpha; }
};
ENGINE_REGISTER(DD_SetAlphaByState);

class DD_SetWidgetAlpha final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        if (val.IsNull()) return;
        const auto graphic = GetComponent<Graphic>();
        // The colour is read back first, so that only its alpha changes.
        graphic->SetColor(graphic->GetColor().WithAlpha(val.ToFloat()));
    }
};
ENGINE_REGISTER(DD_SetWidgetAlpha);

// Replaces the whole colour, alpha included. On an object that also has DD_SetWidgetAlpha, the
// later of the two updates decides the alpha.
class DD_SetWidgetColor final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        if (!val.IsNull()) GetComponent<Graphic>()->SetColor(ConversionUtils::ConvertToColor(val));
    }
};
ENGINE_REGISTER(DD_SetWidgetColor);

// Writes the same colour as DD_SetWidgetColor, but takes it from the state and not from the value
// itself.
class DD_SetWidgetColorByState final : public SetValueByStateListener<Color> {
    void Apply(const Color& color) override { GetComponent<Graphic>()->SetColor(color); }
    Color GetCurrentValue() const override { return GetComponent<Graphic>()->GetColor(); }
};
ENGINE_REGISTER(DD_SetWidgetColorByState);

// Colours the outline effect and leaves the graphic alone, so the object needs an Outline.
class DD_SetOutlineColor final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        if (!val.IsNull()) GetComponent<Outline>()->SetEffectColor(ConversionUtils::ConvertToColor(val));
    }
};
ENGINE_REGISTER(DD_SetOutlineColor);

class DD_SetOutlineColorByState final : public SetValueByStateListener<Color> {
    void Apply(const Color& color) override { GetComponent<Outline>()->SetEffectColor(color); }
    Color GetCurrentValue() const override { return GetComponent<Outline>()->EffectColor(); }
};
ENGINE_REGISTER(DD_SetOutlineColorByState);

// Needs a GradientEffect on the object, both to write the gradient and to read the present one.
class DD_SetGradientByState final : public SetValueByStateListener<Gradient> {
    void Apply(const Gradient& gradient) override { GetComponent<GradientEffect>()->SetGradient(gradient); }
    Gradient GetCurrentValue() const override { return GetComponent<GradientEffect>()->GetGradient(); }
};
ENGINE_REGISTER(DD_SetGradientByState);

}  // namespace KW::Frontend
