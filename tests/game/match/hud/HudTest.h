#pragma once

#include "tests/support/client/MatchTest.h"

namespace Tests {

/// A match that is played as a person would play it: through the HUD, by pointer events and keys.
class HudTest : public MatchTest {
protected:
    /// Sets up a down, and waits until the ball may be snapped.
    void LineUp(Brim::Game::DebugPlayValues values);
    /// Lines up with this play of the playbook first on offer.
    void LineUp(const std::string& play, int quarter = 0);

    // Points are shares of the screen.
    void Press(Engine::Vector2 point, int finger = 0);
    void Move(Engine::Vector2 point, int finger = 0);
    void Release(Engine::Vector2 point, int finger = 0);
    void TapField();
    /// Taps the field, and waits until the ball has reached the quarterback.
    void Snap();

    static bool Shows(std::string_view text);
    static Brim::ePlayState State() { return Match().PlayState(); }
    template <class T>
    static T& Find() {
        return *Engine::SceneObject::FindFirst<T>();
    }
};

}  // namespace Tests
