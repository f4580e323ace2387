#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
}

namespace KW::Frontend {

/// The base of the components that adapt their rectangle whenever the screen's safe area changes.
class SafeAreaFollower : public Engine::Component {
public:
    static void Describe(Engine::Type<SafeAreaFollower>& type);

protected:
    void Refresh();

private:
    virtual void Apply(const Engine::Rect& safeArea, Engine::RectTransform& rect) = 0;
    void Update() override { Refresh(); }

    Engine::Rect m_lastSafeArea;
};

/// Anchors a full-screen container to the part of the screen that no cut-out hides.
class UISafeArea final : public SafeAreaFollower {
public:
    /// Imitates cut-outs on a device that has none.
    struct FakeNotches {
        bool top = false;
        bool bottom = false;
        bool left = false;
        bool right = false;
    };

    static FakeNotches& Fake();
    /// In screen pixels, with the fake notches.
    static Engine::Rect GetSafeArea();

private:
    void Awake() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Apply(const Engine::Rect& safeArea, Engine::RectTransform& rect) override;
};

/// Shrinks its object, so that it has the margin inside the safe area that it would have had on the whole screen.
class ScaleForUISafeArea final : public SafeAreaFollower {
public:
    static void Describe(Engine::Type<ScaleForUISafeArea>& type);

private:
    void Apply(const Engine::Rect& safeArea, Engine::RectTransform& rect) override;

    bool m_checkWidth = false;
    bool m_checkHeight = true;
    bool m_scaleX = true;
    bool m_scaleY = true;
};

}  // namespace KW::Frontend
