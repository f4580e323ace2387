// The pips that say that something new or collectable waits behind a button.

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

// Read only when a pip refreshes, so a lesson that starts later does not by itself hide a pip that
// is already shown.
bool IsInLesson() { return TutorialManager::Instance()->IsActive(); }

/// Adds a pip to a component or a binder.
template <class Self, class Base = Component>
class WithPip : public Base {
public:
    // Registers the pip and its handler on the concrete type, which is why the class takes Self as
    // a parameter. A base other than Component, such as a binder, is declared as well so that its
    // own fields are kept.
    static void Describe(Type<Self>& type) {
        if constexpr (!std::is_same_v<Base, Component>) type.template Base<Base>();
        type.Field("m_pip", &Self::m_pip).Handler("Show", &Self::Show);
    }

    void Show(bool show) { m_pip->SetActive(show); }

    Handle<SceneObject> m_pip;
};

class ShowExchangeStoreCTA final : public WithPip<ShowExchangeStoreCTA>, public IScreenActivatedHandler {
public:
    static void Describe(Type<ShowExchangeStoreCTA>& type) {
        // Describe here hides the one from WithPip, so it has to be called by name or m_pip would
        // not be registered.
        WithPip::Describe(type);
        type.Field("m_location", &ShowExchangeStoreCTA::m_location);
    }

    void OnScreenActivated() override {
        // The minimum level is inclusive. The store is asked about new offers last, and so not at
        // all during a lesson or below that level.
        Show(!IsInLesson() &&
             PlayerData::Instance()->Level() >= ClientTweakParams::Instance()->m_connectCtaMinimumLevel &&
             PlayerData::GetExchangeStoreData()->DetermineIfOffersNew(m_location));
    }

private:
    std::string m_location = "exchange_store";
};
ENGINE_REGISTER(ShowExchangeStoreCTA);

class ShowGuildRewardsCTA final : public WithPip<ShowGuildRewardsCTA>, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        if (!KW::Server::PlayerClanData::Instance()->IsPlayerInClan()) return;
        // Rewards in either league are enough. A running lesson does not hold this pip back.
        Show(PlayerData::GetClanLeagueData()->HasPlayerRewards() || PlayerData::GetCharterLeagueData()->HasRewards());
    }
};
ENGINE_REGISTER(ShowGuildRewardsCTA);

class ShowInboxCTA final : public WithPip<ShowInboxCTA>, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override { Show(PlayerData::GetMailbox()->HasUnreadMail("inbox") && !IsInLesson()); }
};
ENGINE_REGISTER(ShowInboxCTA);

class ShowPacksCTA final : public WithPip<ShowPacksCTA>, public IScreenActivatedHandler, public IFocusHandler {
public:
    void OnScreenActivated() override { Refresh(); }

    // The flag is ignored, so gaining and losing focus both lead to a refresh. An inactive object
    // starts no routine and catches up when its screen is activated.
    void OnFocus(bool) override {
        if (GetSceneObject()->ActiveInHierarchy()) StartRoutine(RefreshSoon());
    }

private:
    static bool HasFreeOrNewPack() {
        PlayerPacksData& packs = *PlayerData::GetPacksData();
        // One free pack settles it and the check for new packs is skipped. Otherwise
        // DetermineIfPacksNew has to run before the IsNew flags are read, or they would be out of
        // date.
        if (packs.GetNumFreeRewardedPacks(true) > 0) return true;
        packs.DetermineIfPacksNew();
        return std::ranges::any_of(packs.Packs(), [](const auto& pack) { return pack->IsNew; });
    }

    void Refresh() { Show(!IsInLesson() && !PlayerData::Instance()->IsNewPlayer() && HasFreeOrNewPack()); }

    Routine RefreshSoon() {
        // Puts the refresh off to the next fixed step, after the handlers of the same focus change
        // have run.
        co_await NextFixedStep();
        Refresh();
    }
};
ENGINE_REGISTER(ShowPacksCTA);

/// A card of the roster would improve the main lineup.
class ShowRosterCTA final : public WithPip<ShowRosterCTA>,
                            public IScreenActivatedHandler,
                            public IFocusHandler,
                            public IScreenDisabledHandler {
public:
    void OnScreenActivated() override {
        // Refresh hides the pip during a lesson, so it has to run again when the lesson ends.
        // Without this the pip would stay hidden until the next focus change or activation.
        TutorialManager::Instance()->LessonEnded.Add(this, &ShowRosterCTA::Refresh);
        Refresh();
    }

    void OnFocus(bool) override { Refresh(); }

    void OnScreenDisabled() override {
        // The tutorial manager may be gone by the time the screen is disabled.
        if (const auto tutorial = TutorialManager::Instance())
            tutorial->LessonEnded.Remove(this, &ShowRosterCTA::Refresh);
    }

private:
    void Refresh() {
        // Only the default team is checked; a better card for another lineup does not raise the
        // pip.
        Show(!IsInLesson() && PlayerData::GetTeamData()->CanLineupBeImproved(PlayerTeamData::DEFAULT_TEAM_ID));
    }
};
ENGINE_REGISTER(ShowRosterCTA);

/// Follows an offer's id. Each offer is shown as new only once.
class ShowSingleOfferNewCTA final : public WithPip<ShowSingleOfferNewCTA, UIDataDictionaryListener> {
public:
    void OnVariableUpdated(const Value& id) override {
        const auto offer = PlayerData::GetExchangeStoreData()->GetOfferData(ConvertValueToString(id));
        if (!offer) return KW::Assert::LogError("Offer cannot be found by name", this);
        // The exchange clears IsNew in the shared offer as it reads it. The first update with this
        // id shows the pip, and a later one, here or in another listener, gets false and hides it.
        Show(std::exchange(offer->IsNew, false));
    }
};
ENGINE_REGISTER(ShowSingleOfferNewCTA);

/// Follows a scheduled pack's id.
class ShowSinglePackNewCTA final : public WithPip<ShowSinglePackNewCTA, UIDataDictionaryListener> {
public:
    void OnVariableUpdated(const Value& id) override {
        for (const Ref<PackData>& pack : PlayerData::GetPacksData()->Packs()) {
            // Unlike the offer's pip, this one leaves IsNew set, so the pack can show as new
            // repeatedly. DetermineIfPacksNew is not called here, so the flag is as fresh as its
            // last run elsewhere.
            if (pack->m_id == ConvertValueToString(id)) return Show(pack->IsNew);
        }
    }
};
ENGINE_REGISTER(ShowSinglePackNewCTA);

}  // namespace
}  // namespace Brim
