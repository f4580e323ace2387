#pragma once

#include "engine/scene/Component.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class DefensivePlay;
class GameScreen;
class OffensivePlay;

/// Shows the plays on offer, and puts the one that is picked on the field.
class PlaySelectionControls final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlaySelectionControls>& type);

    void Init();
    void Refresh();
    void OnPlayPicked(int index);
    void OnPlayPicked(Engine::Ref<OffensivePlay> offensive, Engine::Ref<DefensivePlay> defensive);
    /// Turns to the other offer, and picks the play in the same place.
    void OnFlipPlayOffer();

private:
    template <int Index>
    void OnToggled(bool on) {
        if (on) OnPlayPicked(Index);
    }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<GameScreen> m_screen;
};

}  // namespace Brim
