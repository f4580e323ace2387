#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Routine.h"
#include "framework/core/SingletonComponent.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}
namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

class PlayerCarouselWidget;
class SagaMapData;

/// Shows the two teams of the match that a mode has set up, and starts it or wins it unplayed. The "away" panel is
/// always the player's, and the "home" panel the opponent's.
class MatchUpScreen final : public KW::SingletonComponent<MatchUpScreen>,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<MatchUpScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void StartMatch();

private:
    using Logic = Engine::Ref<KW::Server::TransactionLogic>;

    bool DoesMapHaveScenarioDetails(const SagaMapData& map, int nodeIndex);
    Engine::Routine WaitForData();
    void RefreshAutowin();
    void OnQuickNavExit(const Engine::Callback<>& jump);

    void OnAutowinCampaignClicked();
    void OnAutowinTieredLeagueClicked();
    void OnAutowinNodeClicked();
    void OnAutowinProgramNodeClicked();
    void Autowin(const Logic& logic, bool autoClose, void (MatchUpScreen::*onWon)(const Logic&));
    void OnCampaignMatchWon(const Logic& logic);
    void OnTieredLeagueMatchWon(const Logic& logic);
    void OnNodeWon(const Logic& logic);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_homeDd;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_awayDd;
    Engine::Handle<PlayerCarouselWidget> m_homeCarousel;  ///< Either carousel may be absent.
    Engine::Handle<PlayerCarouselWidget> m_awayCarousel;
    bool m_isCommitted = false;  ///< A start or an autowin has been sent, so further presses do nothing.
    bool m_isStartingMatch = false;
};

}  // namespace Brim
