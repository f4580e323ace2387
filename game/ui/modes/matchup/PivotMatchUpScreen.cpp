/*
 * Shows a match-up that takes no input and sends no start request. On activation it decides
 * whether player cards may appear, then starts a routine that waits for the server, fills both
 * panels through MatchUpPanels and lifts the busy state once textures are ready or the time is up.
 * The one event it sends is the step back when no match has been set up. It is defined and
 * registered within this source file, so other code cannot name the class.
 */
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/device/Device.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/ui/modes/matchup/MatchUpPanels.h"
#include "game/ui/modes/matchup/PlayerCarouselWidget.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// The two teams of the match that has been set up, side by side, with nothing to press: a match that starts by itself
/// shows it while it gets under way. The carousels stay empty on a device short of memory, unless a tweak allows them.
class PivotMatchUpScreen final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<PivotMatchUpScreen>& type) {
        type.Field("m_homeDd", &PivotMatchUpScreen::m_homeDd)
            .Field("m_homeCarousel", &PivotMatchUpScreen::m_homeCarousel)
            .Field("m_awayDd", &PivotMatchUpScreen::m_awayDd)
            .Field("m_awayCarousel", &PivotMatchUpScreen::m_awayCarousel);
    }

    void OnScreenActivated() override {
        m_dd = GetComponent<UIDataDictionary>();
        m_dd->SetVariable("is_busy", true);
        // Cards are hidden only if the device is short of memory and the tweak is off; either
        // condition alone leaves them shown. This is settled before the routine starts, because
        // Init reads it.
        m_showPlayerCards = !KW::Device::Instance().IsLowMemoryDevice() ||
                            ClientTweakParams::Instance()->m_lowMemoryShowPlayerCardIngame;
        m_dd->SetVariables({{"show_player_cards", m_showPlayerCards}, {"show_scenario_details", false}});
        StartRoutine(WaitForData());
    }

private:
    Routine WaitForData() {
        while (KW::Server::ServerTransactionController::Instance()->IsBusy()) co_await NextFrame();
        // Checked once the server is idle, since a transaction still running may yet change the
        // set-up. Leaving here keeps is_busy true, so empty panels are never revealed.
        if (InGameModeSetup::Current().Mode == eGameMode::NONE) {
            MessageDialog::Show("TEXT_OpponentNotAvailable", "TEXT_OK",
                                {this, [] { FEFlowController::Instance()->SendFlowEvent("ON_BACK"); }});
            co_return;
        }
        // As on the interactive screen, the player's side goes to the away panel and the
        // opponent's to the home panel.
        Init(*m_awayDd, m_awayCarousel, true);
        Init(*m_homeDd, m_homeCarousel, false);
        const float deadline = Time::Now() + MatchUpPanels::kLongestTextureWait;
        while (TextureManager::Instance()->IsBusy() && Time::Now() < deadline) co_await NextFrame();
        // Reached after the textures settle or the deadline passes, so a slow load delays the
        // panels but cannot keep them hidden.
        m_dd->SetVariable("is_busy", false);
    }

    void Init(UIDataDictionary& dd, const Handle<PlayerCarouselWidget>& carousel, bool isPlayer) const {
        // With cards off, ShowTeam gets a null carousel and fills in just the names and powers.
        MatchUpPanels::ShowTeam(dd, m_showPlayerCards ? carousel : nullptr, isPlayer);
        // The carousel is still initialised, with an empty list, so it holds no players instead of
        // being left as it was.
        if (!m_showPlayerCards && carousel) carousel->Init(std::vector<Ref<PlayerStats>>());
    }

    Handle<UIDataDictionary> m_dd;
    Handle<UIDataDictionary> m_homeDd;  ///< The opponent's panel.
    Handle<UIDataDictionary> m_awayDd;  ///< The player's.
    Handle<PlayerCarouselWidget> m_homeCarousel;
    Handle<PlayerCarouselWidget> m_awayCarousel;
    bool m_showPlayerCards = true;
};
ENGINE_REGISTER(PivotMatchUpScreen);

}  // namespace
}  // namespace Brim
