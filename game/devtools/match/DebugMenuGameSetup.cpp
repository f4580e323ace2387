// The debug menu's page of the match setup's switches.

#include "engine/core/Type.h"
#include "game/cards/league/BrimStructure.h"
#include "game/config/cards/TeamParams.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

/// Players without names, numbers or faces, for pictures that must show no one.
class DebugMenuGameSetup final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuGameSetup() : DebugMenuPage("Game Setup") {}

private:
    void OnDebugGUI() override {
        KW::Shared::DebugMenu::Toggle("Unidentifiable Players", InGameModeSetup::Current().UnidentifiablePlayers);
    }
};

ENGINE_REGISTER(DebugMenuGameSetup);

/// The two clubs and kits of a set-up match, as the scene gives them, and the range of team powers that may be asked
/// for. Nothing here reads them yet.
class DebugTeamSelector final : public Engine::Component {
public:
    static constexpr int BASE_POWER = 50;
    static constexpr int POWER_INTERVAL = 20;
    static constexpr int NUM_INTERVALS = 13;
    static constexpr int MAX_POWER = 330;

    static void Describe(Engine::Type<DebugTeamSelector>& type) {
        type.Field("m_playerTeam", &DebugTeamSelector::m_playerTeam)
            .Field("m_opponentTeam", &DebugTeamSelector::m_opponentTeam)
            .Field("m_playerKit", &DebugTeamSelector::m_playerKit)
            .Field("m_opponentKit", &DebugTeamSelector::m_opponentKit)
            .Field("m_unidentifiablePlayers", &DebugTeamSelector::m_unidentifiablePlayers);
    }

private:
    BrimStructure::eTeam m_playerTeam = static_cast<BrimStructure::eTeam>(31);
    BrimStructure::eTeam m_opponentTeam = static_cast<BrimStructure::eTeam>(27);
    TeamParams::eKitType m_playerKit = TeamParams::eKitType::home;
    TeamParams::eKitType m_opponentKit = TeamParams::eKitType::away;
    bool m_unidentifiablePlayers = false;
};

ENGINE_REGISTER(DebugTeamSelector);

}  // namespace Brim
