/*
 * Takes the player from a stadium into its match, through the pre-match screen or straight against
 * the bot. The bot's way is a coroutine that asks the server to set the match up, then to start
 * it, and polls each request once a frame. A refusal of either ends it with a message. After the
 * start it puts a wait in front of the match's pre-match events, sends ON_GAME, and takes the wait
 * off once the bot's loading time is over.
 */
#include "game/ui/modes/stadiums/StadiumMatchStart.h"

#include "engine/core/Time.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/ui/cards/PlayerCardPoolManager.h"
#include "game/ui/modes/stadiums/PivotPreMatchScreen.h"
#include "game/ui/modes/stadiums/StadiumPreMatchScreen.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;

namespace {

constexpr double kLoadingScreenSeconds = 2;

Ref<GenericServerTransactionLogic> Submit(const std::string& handlerId, const Dictionary& fields) {
    const auto request = Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT);
    request->Submit();
    return request;
}

/// Leaves the loading screen with the server's words; the match is not loaded.
void Refuse(const std::string& failure) {
    MessageDialog::Show(failure, "TEXT_OK",
                        {GameManager::Instance(), [] { FEFlowController::Instance()->SendFlowEvent("ON_BACK"); }});
}

// Takes the id by value, since the coroutine can outlive the caller's string.
Routine PveStadiumMatch(std::string stadiumId) {
    const auto setup = Submit("setupStadiumsModeMatch", {{"stadium_id", stadiumId}});
    FEFlowController::Instance()->SendFlowEvent("ON_STADIUM_PVE_PLAY");
    while (!setup->IsFinished()) co_await NextFrame();
    if (const std::string failure =
            StadiumRequestFailure(setup->HasSucceded(), setup->GetResult(), "TEXT_Stadium_Setup_Failed");
        !failure.empty())
        co_return Refuse(failure);

    // Comes after the setup's check, so a refused setup leaves cards and textures as they were.
    if (const auto cards = PlayerCardPoolManager::Instance()) {
        cards->UnloadAllCards();
        cards->IgnoreNextLevelLoad = true;
    }
    if (const auto manager = GameManager::Instance()) {
        manager->UnloadTextures();
        manager->ShouldUnloadTexturesOnLoad = false;
    }
    InGameModeSetup::Current().InitStadiumMatch(stadiumId, "bot");
    const auto start = Submit("startStadiumsModeMatch", {{"stadium_id", stadiumId}, {"opponent_id", "bot"}});
    while (!start->IsFinished()) co_await NextFrame();
    if (const std::string failure =
            StadiumRequestFailure(start->HasSucceded(), start->GetResult(), "TEXT_Stadium_Start_Failed");
        !failure.empty())
        co_return Refuse(failure);

    // There is a result here: without one, StadiumRequestFailure would have answered the fallback,
    // which is not empty.
    const Dictionary& result = *start->GetResult();
    StadiumAnalyticsIntegration::OnStadiumEntered(stadiumId, result.Get("wager").ToInt(), "cash");
    const double loadingTime = result.Has("bot_loading_time") ? result.Get("bot_loading_time").ToDouble() : 0;
    auto& events = InGameModeSetup::Current().PreMatchEvents;
    events.insert(events.begin(), ePreMatchEvent::Wait);
    // The two seconds below count toward this time. With a loading time of 5, ON_GAME goes out
    // after 2 seconds and the match is released after 5; with 0 or 1, it is released right after
    // ON_GAME.
    const double endOfLoading = Time::RealtimeSinceStartup() + loadingTime;
    co_await WaitSeconds(kLoadingScreenSeconds);
    FEFlowController::Instance()->SendFlowEvent("ON_GAME");
    while (Time::RealtimeSinceStartup() < endOfLoading) co_await NextFrame();
    // The match may not have taken its wait yet: it then finds none and begins at once.
    ReleaseWaitingMatch();
}

}  // namespace

void OpenStadiumPreMatch(const std::string& stadiumId) {
    // Set before the event, so that the screen has its stadium when it opens.
    if (const auto screen = StadiumPreMatchScreen::Instance()) screen->StadiumId = stadiumId;
    FEFlowController::Instance()->SendFlowEvent("ON_STADIUM_PLAY");
}

void StartBotStadiumMatch(const std::string& stadiumId) {
    if (const auto screen = PivotPreMatchScreen::Instance()) screen->StadiumId = stadiumId;
    Routines::Start(PveStadiumMatch(stadiumId), GameManager::Instance());
}

std::string StadiumRequestFailure(bool succeeded, const std::optional<Dictionary>& result,
                                  const std::string& fallback) {
    const Value message = result ? result->Get("message") : Value();
    if (!succeeded || !result) return message.IsText() && !message.AsText().empty() ? message.AsText() : fallback;
    const Value& status = result->Get("status");
    // A request can go through and still be refused: a status other than SUCCESS is a refusal,
    // while a reply without a status counts as success.
    if (status.IsNull() || status == Value("SUCCESS")) return {};
    return message.IsText() && !message.AsText().empty() ? message.AsText() : fallback;
}

void ReleaseWaitingMatch() {
    auto& events = InGameModeSetup::Current().PreMatchEvents;
    // Stops at the first event that is no wait, so a wait further back stays in place. An empty
    // list is left as it is.
    while (!events.empty() &&
           (events.front() == ePreMatchEvent::Wait || events.front() == ePreMatchEvent::ActivelyWaiting))
        events.erase(events.begin());
}

}  // namespace Brim
