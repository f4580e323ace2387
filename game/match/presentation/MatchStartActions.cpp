// The graph actions that lead up to the kick-off. Only assets name them, so they have no header.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/ListExtensions.h"
#include "game/app/analytics/match/GameplayTracker.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim::FsmActions {

namespace {

void TrackMatchStart() {
    if (const auto tracker = GameplayTracker::Instance()) tracker->OnMatchStart(InGameModeSetup::Current());
}

}  // namespace

class WaitUntilGameSetupReady final : public Engine::GraphAction {
    void OnEnter() override { OnUpdate(); }

    void OnUpdate() override {
        const InGameModeSetup& setup = InGameModeSetup::Current();
        if (setup.Mode == eGameMode::TUTORIAL ? !setup.PreMatchEvents.empty() : setup.AreTeamsPopulated()) Finish();
    }
};

/// Until the HUD is up, the match's flow is not there to hear an event.
class WaitForGameScreen final : public Engine::GraphAction {
    void OnUpdate() override {
        if (GameScreen::Instance()->IsScreenActive) Finish();
    }
};

/// Holds a screen that a lesson's match shows before the kick-off, until the lesson puts what comes next on the list.
/// Any other match is started by the screen itself.
class WaitForLessonPreMatchEvent final : public Engine::GraphAction {
    void OnEnter() override { OnUpdate(); }

    void OnUpdate() override {
        const InGameModeSetup& setup = InGameModeSetup::Current();
        if (setup.Mode == eGameMode::TUTORIAL && !setup.PreMatchEvents.empty()) Finish();
    }
};

/// Takes the next thing off the list of what comes before the match, and starts the match when there is nothing left.
class GetNextPreMatchEvent final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<GetNextPreMatchEvent>& type) {
        type.Field("m_introEvent", &GetNextPreMatchEvent::m_introEvent)
            .Field("m_selectTeamEvent", &GetNextPreMatchEvent::m_selectTeamEvent)
            .Field("m_preMatchEvent", &GetNextPreMatchEvent::m_preMatchEvent)
            .Field("m_pvpDialogEvent", &GetNextPreMatchEvent::m_pvpDialogEvent)
            .Field("m_startGameEvent", &GetNextPreMatchEvent::m_startGameEvent);
    }

private:
    void OnEnter() override { ProcessNext(); }

    void OnUpdate() override {
        const auto& events = InGameModeSetup::Current().PreMatchEvents;
        if (events.empty() || events.front() != ePreMatchEvent::ActivelyWaiting) ProcessNext();
    }

    void ProcessNext() {
        auto& events = InGameModeSetup::Current().PreMatchEvents;
        if (events.empty()) {
            TrackMatchStart();
            return StartMatch(Game::eUiChoice::StartGame);
        }
        switch (KW::ListExtensions::PopFront(events)) {
            case ePreMatchEvent::Intro: return SendEvent(m_introEvent);
            case ePreMatchEvent::SelectTeam: return SendEvent(m_selectTeamEvent);
            case ePreMatchEvent::PreMatchDialog: return SendEvent(m_preMatchEvent);
            case ePreMatchEvent::PvpDialog: return SendEvent(m_pvpDialogEvent);
            case ePreMatchEvent::StartTutorialMatch: return StartMatch(Game::eUiChoice::SetTutorialState);
            case ePreMatchEvent::Wait: events.insert(events.begin(), ePreMatchEvent::ActivelyWaiting); break;
            case ePreMatchEvent::ActivelyWaiting: break;
        }
    }

    void StartMatch(Game::eUiChoice choice) {
        Game::Instance()->UiChoice = choice;
        SendEvent(m_startGameEvent);
        Finish();
    }

    std::string m_introEvent;
    std::string m_selectTeamEvent;
    std::string m_preMatchEvent;
    std::string m_pvpDialogEvent;
    std::string m_startGameEvent;
};

/// Opens a match without the list: with its message, with its opening shot, or at once. A lesson it never starts.
class StartGame final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<StartGame>& type) {
        type.Field("m_introEvent", &StartGame::m_introEvent)
            .Field("m_introMessageEvent", &StartGame::m_introMessageEvent)
            .Field("m_startEvent", &StartGame::m_startEvent);
    }

private:
    void OnEnter() override {
        TrackMatchStart();
        OnUpdate();
    }

    void OnUpdate() override {
        const InGameModeSetup& setup = InGameModeSetup::Current();
        if (!setup.AreTeamsPopulated() || setup.Mode == eGameMode::TUTORIAL) return;
        if (!setup.m_gameplayMods.ValuesOf(GameplayMods::eModType::ingame_intro_message).empty())
            return SendEvent(m_introMessageEvent);

        if (InGameFSM::Instance()->Intro()) {
            SendEvent(m_introEvent);
        } else {
            Game::Instance()->UiChoice = Game::eUiChoice::StartGame;
            SendEvent(m_startEvent);
        }
        Finish();
    }

    std::string m_introEvent;
    std::string m_introMessageEvent;
    std::string m_startEvent;
};

class SetupKickoff final : public Engine::GraphAction {
    void OnUpdate() override {
        Game::Instance()->UiChoice = Game::eUiChoice::StartGame;
        Finish();
    }
};

/// Never finishes: the intro's event leaves the state.
class TriggerIngameIntro final : public Engine::GraphAction {
    void OnEnter() override { InGameFSM::Instance()->Intro(); }
};

ENGINE_REGISTER(WaitUntilGameSetupReady);
ENGINE_REGISTER(WaitForGameScreen);
ENGINE_REGISTER(WaitForLessonPreMatchEvent);
ENGINE_REGISTER(GetNextPreMatchEvent);
ENGINE_REGISTER(StartGame);
ENGINE_REGISTER(SetupKickoff);
ENGINE_REGISTER(TriggerIngameIntro);

}  // namespace Brim::FsmActions
