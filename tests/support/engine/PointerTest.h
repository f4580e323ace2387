#pragma once

#include "engine/ui/RectTransform.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {

/// An overlay canvas on which one unit is one pixel, with an event system, and fingers to work it.
class PointerTest : public EngineTest {
protected:
    PointerTest();

    /// An object that pointers can hit, over this area of its parent; by default the canvas.
    Engine::Handle<Engine::RectTransform> AddArea(std::string name, Engine::Rect area,
                                                  const Engine::Handle<Engine::Transform>& parent = {});

    // Each of these takes a frame for every event.
    void Press(Engine::Vector2 point, int finger = 0);
    void Move(Engine::Vector2 point, int finger = 0);
    void Release(Engine::Vector2 point, int finger = 0);
    void Tap(Engine::Vector2 point);

    Engine::Handle<Engine::RectTransform> m_canvas;
};

}  // namespace Tests
