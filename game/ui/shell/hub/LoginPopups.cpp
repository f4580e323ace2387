/*
 * Decides at login whether a chained offer or the season's live hub should open unasked. Two graph
 * actions ask the matching Take function and turn a yes into an event, for their own graph in one
 * case and for the front-end flow in the other. The Take functions test and record in one call,
 * writing the time of showing to the per-player prefs, so calling one just to look would use up
 * the showing. Both say no during a tutorial.
 */
#include "game/ui/shell/hub/LoginPopups.h"

#include "engine/core/Json.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/ProgramInfo.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr const char* kChainedOfferKey = "chained_offer_login_debounce";
constexpr const char* kLiveHubLocation = "livehub";
constexpr const char* kExchangeStoreLocation = "program";

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

bool IsTutorialRunning() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial && tutorial->IsActive();
}

/// The season has something the player has not seen or collected, by the switches of the tweak.
bool HasLiveHubNews(const LiveHubTweaks& tweaks) {
    const PlayerSeasonalProgramData& program = *PlayerData::GetSeasonalProgramData();
    const std::string& id = program.ProgramId();
    const auto store = PlayerData::GetExchangeStoreData();
    // Each switch stands before its check, so a check that is switched off is not run, and the
    // first yes ends the search.
    return (tweaks.m_loginShowForNewAboutInfo && ProgramInfo::IsAboutInfoNew(id, kLiveHubLocation)) ||
           (tweaks.m_loginShowForNewFeature && ProgramInfo::IsFeatureInfoNew(id, kLiveHubLocation)) ||
           (tweaks.m_loginShowForReward && program.HasUncollectedReward()) ||
           (tweaks.m_loginShowForCollectableTask && program.HasUncollectedTask()) ||
           (tweaks.m_loginShowForNewTask && program.HasNewTasks()) ||
           (tweaks.m_loginShowForNewShopOffers && store && store->DetermineIfOffersNew(kExchangeStoreLocation));
}

bool IsLiveHubDebounced(const LiveHubTweaks& tweaks, const char* key) {
    const double debounce = tweaks.m_loginDebounceHours * 3600.0;
    // Negative hours mean no timed reopening: the hub then opens for news alone. A stored text
    // that does not parse, or has no "ts", counts as never shown. With 12 hours and a "ts" of
    // 1000, the hub is held back until 1000 + 43200 = 44200.
    if (debounce < 0) return true;
    const std::optional<Value> stored = Json::Parse(KW::PerPlayerPrefs::GetString(key));
    if (!stored || !stored->IsDictionary() || !stored->AsDictionary().Has("ts")) return false;
    return Now() < stored->AsDictionary().Get("ts").ToDouble() + debounce;
}

/// Sends "ON_CHAINED_OFFERS" when a chained offer is due, and stays until that event leaves the state; otherwise
/// "ON_DONE".
class HasChainedOffersAvailable final : public GraphAction {
    void OnEnter() override {
        if (PlayerData::Instance() && LoginPopups::TakeChainedOfferDue()) return SendEvent("ON_CHAINED_OFFERS");
        SendEvent("ON_DONE");
        Finish();
    }
};
ENGINE_REGISTER(HasChainedOffersAvailable);

/// Opens the season's live hub at login, when it has something for the player.
class ShowLiveHubScreen final : public GraphAction {
public:
    static constexpr const char* DebounceKey = "show_livehub_debounce";

private:
    void OnEnter() override {
        // The instance is tested first because TakeLiveHubDue dereferences it untested. The action
        // finishes whether or not the hub was asked for.
        if (PlayerData::Instance() && LoginPopups::TakeLiveHubDue())
            KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_LIVEHUB",
                                                                      Make<LiveHubStateData>(eLiveHubTab::None));
        Finish();
    }
};
ENGINE_REGISTER(ShowLiveHubScreen);

}  // namespace

bool LoginPopups::TakeChainedOfferDue() {
    if (IsTutorialRunning()) return false;
    const double stored = KW::PerPlayerPrefs::GetDouble(kChainedOfferKey);
    const double debounce = ClientTweakParams::Instance()->m_chainedOfferTweaks.m_loginDebounceHours * 3600.0;
    const double now = Now();
    const PlayerChainedOfferData& chains = *PlayerData::GetChainedOfferData();
    Ref<PlayerChainedOfferData::Offer> incomplete, newest;
    chains.TryGetIncompleteOffer(incomplete);
    chains.TryGetNewestIncompleteOffer(newest);
    for (const Ref<PlayerChainedOfferData::Offer>& offer : {incomplete, newest}) {
        // One stamp serves all chained offers. An offer begun after it is due at once, an older
        // one when the hours are over. With a stamp of 1000 and one hour, at 2000 an offer begun
        // at 1500 is due, while one begun at 900 waits until 4600.
        if (!offer || (offer->StartTs() <= stored && now < stored + debounce)) continue;
        KW::PerPlayerPrefs::SetDouble(kChainedOfferKey, now);
        return true;
    }
    return false;
}

bool LoginPopups::TakeLiveHubDue() {
    const PlayerData& player = *PlayerData::Instance();
    if (IsTutorialRunning() || !player.IsFeatureUnlocked(eUnlockableFeature::PowerPass) ||
        !PlayerData::GetTutorial()->IsLessonDone(PlayerTutorial::eLesson::LiveHubUnlock))
        return false;
    if (PlayerData::GetSeasonalProgramData()->State() != PlayerSeasonalProgramData::eState::Active) return false;
    const LiveHubTweaks& tweaks = ClientTweakParams::Instance()->m_liveHubTweaks;
    if (player.Level() < tweaks.m_loginPopupLevel) return false;
    // News overrides the time limit, which is read only when there is none. The stamp is renewed
    // below in both cases, so a showing for news also pushes back the next timed one.
    if (!HasLiveHubNews(tweaks) && IsLiveHubDebounced(tweaks, ShowLiveHubScreen::DebounceKey)) return false;
    KW::PerPlayerPrefs::SetString(ShowLiveHubScreen::DebounceKey, Json::Write(Dictionary{{"ts", Now()}}));
    return true;
}

}  // namespace Brim
