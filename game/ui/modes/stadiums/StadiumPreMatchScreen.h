#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace KW::Frontend {
class UIDataDictionary;
}
namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

/// Between a stadium's play button and its match: shows the stakes and both sides, finds a live opponent or the bot,
/// starts the match on the server and loads it, then holds it until both sides are ready or a countdown ends.
/// The waits that go on after "ON_GAME" run on the game manager, which outlives the front end.
class StadiumPreMatchScreen final : public KW::Frontend::SingletonFEScreen<StadiumPreMatchScreen>,
                                    public KW::Frontend::IScreenActivatedHandler,
                                    public KW::Frontend::ITransitionOutStartHandler,
                                    public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<StadiumPreMatchScreen>& type);

    void OnScreenActivated() override;
    /// Once it is being left, it finds no opponent and starts no match: an answer still to come loads nothing.
    void OnTransitionOutStart() override;
    void OnScreenDisabled() override;

    void SetTab(std::string tab);
    void SetIsInfoShowing(bool showing);
    /// Only the first press counts.
    void OnReady();
    bool IsWaitingForOpponentReady() const;
    /// Sets the live player playing, and lets the waiting match begin.
    void StartGame();
    void OnBackClicked();

    std::string StadiumId;

private:
    void Awake() override;
    void SetActivationVariables();
    Engine::Routine Matchmaking();
    /// Leaves the other player's id in `m_liveOpponent`, or nothing when none was found in time.
    Engine::Routine FindLiveOpponent(double timeout, double matchmakingStart);
    void ShowMatchmakingTime(double matchmakingStart, int& lastShown);
    void StartMatchCallback(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    void SetOpponentVariables(const Engine::Dictionary& result);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_liveOpponent;
    bool m_isMatchStarted = false;   ///< The server has started it, and it is being loaded.
    bool m_isStartPending = false;   ///< The server has been asked to start it, and has not answered yet.
    std::string m_startedStadiumId;  ///< Of the start last asked for.
    double m_matchmakingStart = -1;  ///< Real seconds since start while an opponent is sought, otherwise negative.

public:
    /// Where the wait of one match stands. It outlives the screen, which the menus may unload while the match loads,
    /// and shows it again over the loaded match.
    struct Hold {
        bool m_isHolding = false;  ///< The loaded match waits behind the screen.
        bool m_isOffline = false;
        float m_loadStartTime = 0;  ///< Real seconds since start, like the two below.
        float m_botLoadTime = 0;
        float m_botReadyTime = 0;
        float m_gameStartTime = -1;  ///< On the session's clock.
        bool m_isReady = false;
        Engine::Dictionary m_shown;  ///< What the screen shows of the wait.
    };
    static Hold& TheHold();
    /// Shows these on the screen, now and whenever it is shown again during the wait.
    static void ShowWait(const Engine::Dictionary& variables);
    /// Takes the screen off the match and lets the match begin.
    static void EndHold();

    float m_loadStartDelay = 0.5f;  ///< Seconds from a started match to loading it.
};

}  // namespace Brim
