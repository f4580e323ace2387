#pragma once

#include "framework/frontend/tweeners/GenericTweener.h"
#include "framework/frontend/tweeners/TransformSpace.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class Image;
}  // namespace Engine

// A tweener whose object lacks the component that it drives changes nothing.
namespace KW::Frontend {

class TweenAlpha : public GenericTweener<float> {
public:
    /// Auto is the canvas group, or else the graphic's tint. CanvasRenderer is the tint, and Graphic its colour.
    ENGINE_ENUM(eTarget, Auto, CanvasGroup, CanvasRenderer, Graphic);

    static void Describe(Engine::Type<TweenAlpha>& type);

    TweenAlpha() : GenericTweener(1) {}
    float GetCurrentValue() const override;
    void Apply(const float& value) override;

    eTarget m_target = eTarget::Auto;

private:
    void CacheReferences() override;
    /// Empty when the object has no such target.
    std::optional<eTarget> UsableTarget() const;

    Engine::Handle<Engine::CanvasGroup> m_group;
    Engine::Handle<Engine::Graphic> m_graphic;
};

class TweenColour : public GenericTweener<Engine::Color> {
public:
    static void Describe(Engine::Type<TweenColour>& type);

    TweenColour() : GenericTweener(Engine::Color::White()) {}
    Engine::Color GetCurrentValue() const override;
    void Apply(const Engine::Color& value) override;

    bool m_modifyAlpha = false;

private:
    void CacheReferences() override;

    Engine::Handle<Engine::Graphic> m_graphic;
};

class TweenFill : public GenericTweener<float> {
public:
    TweenFill() : GenericTweener(1) {}
    float GetCurrentValue() const override;
    void Apply(const float& value) override;

private:
    void CacheReferences() override;

    Engine::Handle<Engine::Image> m_image;
};

class TweenPosition : public GenericTweener<Engine::Vector3> {
public:
    static void Describe(Engine::Type<TweenPosition>& type);

    TweenPosition() : GenericTweener(Engine::Vector3(0)) {}
    Engine::Vector3 GetCurrentValue() const override;
    void Apply(const Engine::Vector3& value) override;

    eSpace m_space = eSpace::Auto;
};

/// Blends the three angles as numbers, so 350 to 10 turns back through 180.
class TweenRotation : public GenericTweener<Engine::Vector3> {
public:
    static void Describe(Engine::Type<TweenRotation>& type);

    TweenRotation() : GenericTweener(Engine::Vector3(0)) {}
    Engine::Vector3 GetCurrentValue() const override;
    void Apply(const Engine::Vector3& value) override;

    bool m_isLocalRotation = true;
};

class TweenScale : public GenericTweener<Engine::Vector3> {
public:
    TweenScale() : GenericTweener(Engine::Vector3(1)) {}
    Engine::Vector3 GetCurrentValue() const override;
    void Apply(const Engine::Vector3& value) override;
};

}  // namespace KW::Frontend
