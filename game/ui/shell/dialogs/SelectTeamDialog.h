#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/league/BrimStructure.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The choice of side before the first match: one of two clubs of the league, whose final the player then plays.
class SelectTeamDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    using eTeam = BrimStructure::eTeam;

    static constexpr eTeam TeamA = eTeam::saguaros;
    static constexpr eTeam TeamB = eTeam::prisms;

    static void Describe(Engine::Type<SelectTeamDialog>& type);

    void OnScreenActivated() override;
    void TeamAPicked() { SelectedTeam = TeamA; }
    void TeamBPicked() { SelectedTeam = TeamB; }

    /// Invalid until the player has picked.
    eTeam SelectedTeam = eTeam::invalid;

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
