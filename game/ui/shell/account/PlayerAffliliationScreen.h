#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/league/BrimStructure.h"

namespace Brim {

/// Has the player pick a favourite club. The first choice is rewarded.
class PlayerAffliliationScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<PlayerAffliliationScreen>& type);

    /// "Brim" for every club, or else a conference's name.
    void SetTab(const std::string& tab);
    void setChosenTeam(BrimStructure::eTeam team);
    void SubmitSelectedTeam();
    /// Back and Escape leave a change of club unmade; a first choice must be made.
    void OnBackClicked();

    void OnScreenActivated() override;

    bool SendBackOnSetTeam = true;  ///< After a change of club, waits for the server and goes back.

private:
    static constexpr const char* kAllClubs = "Brim";

    void ShowTeams() const;
    void SubmitFirstChoice();

    BrimStructure::eTeam m_chosenTeam = BrimStructure::eTeam::invalid;
    std::string m_state = kAllClubs;
};

}  // namespace Brim
