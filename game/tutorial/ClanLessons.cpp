// The clan lessons: from the hub to a clan that the player can join, once clans unlock; and the clan screen's tabs
// on the first visit to the player's own clan.

#include "engine/core/Type.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/social/clans/ClanCardDialog.h"
#include "game/ui/social/clans/ClanDisplay.h"
#include "game/ui/social/clans/ClanScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using KW::Server::ClanData;
using KW::Server::PlayerClanData;
using eLesson = PlayerTutorial::eLesson;
using eTab = ClanScreen::eTabs;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kSelectLayer = "ClanPlayerOwnerSelectScreenLayer";
constexpr const char* kJoinLayer = "CreateOrJoinClanScreenLayer";
constexpr const char* kCardLayer = "ClanCardDialogLayer";
constexpr const char* kClanLayer = "ClanScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

// The fallback of 50 applies only while there is no ClanParams instance, so the check on the list
// and the one on the card still have a limit to compare with.
int SizeLimit() { return ClanParams::Instance() ? ClanParams::Instance()->m_clanSizeLimit : 50; }

/// Whether the first recommended clan takes a player without an invitation, and has room.
bool FirstClanIsOpen() {
    // The clans are read without waiting, so the caller first waits for HasRecruitingClans; an
    // empty list counts as not open. Only the front entry matters, because the lesson points at
    // squad_0 alone.
    const auto& clans = PlayerClanData::Instance()->RecruitingClans();
    if (clans.empty()) return false;
    const auto& first = *clans.front();
    const bool open = first.m_joinCriteria == ClanData::eJoinCriteria::EVERYONE ||
                      first.m_joinCriteria == ClanData::eJoinCriteria::APPLICATION;
    // Room means strictly below the limit: with a limit of 50, a clan of 49 passes and a clan of
    // 50 does not.
    return open && first.m_numMembers < SizeLimit();
}

class ClanLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::GuildsUnlock, [] { return GuildsUnlock(); });
        manager.RegisterLesson(eLesson::GuildsExplain, [] { return GuildsExplain(); });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

    /// From the hub to the first recommended clan's card, and its join button when the player may join.
    static Routine GuildsUnlock() {
        if (PlayerClanData::Instance()->IsPlayerInClan()) co_return Manager().EndGuide(false);
        co_await Manager().BootEvent(false, true, false);
        co_await Manager().ShowGameHubFeatureUnlock(eUnlockableFeature::Clan);

        Manager().InitInteractive(kHubLayer, "gamehub_clans", "GuildsUnlock_Intro", true);
        co_await Arrived("ClanPlayerOwnerSelectScreen");
        Log(1, "Intro");
        Manager().InitInteractive(kSelectLayer, "find_a_squad", "GuildsUnlock_GoToSelect", true);
        co_await Arrived("CreateOrJoinClanScreen");
        Log(2, "PlayerOwnerSelect");
        // Top bar navigation is off from here while the list loads and its first row is awaited.
        // Both ways on, the one that ends early and the one that points at a clan, switch it on
        // again; a new exit in between has to do so too.
        TutorialManager::ToggleTopBarNavigation("", false, false);

        co_await WaitUntil([] { return PlayerClanData::Instance()->HasRecruitingClans(); });
        if (!FirstClanIsOpen()) {
            Manager().InitNoTarget("GuildUnlock_NoAvailableClans", true);
            co_await Overlay();
            TutorialManager::ToggleTopBarNavigation("", true, false);
            co_return Manager().EndGuide(false);
        }
        // The row is awaited as a mask target because having the clan data does not mean that the
        // list has built its first row yet.
        co_await WaitUntil([] { return bool(Manager().GetTutorialMaskTarget(kJoinLayer, "squad_0", true)); });
        TutorialManager::ToggleTopBarNavigation("", true, false);
        Manager().InitOptionalInteractive(kJoinLayer, "squad_0", "GuildsUnlock_SelectOrDisimss", false);
        co_await Overlay();

        const auto screens = FEScreenManager::Instance();
        // The optional prompt closes on a choice or on a dismissal alike, so the card dialog tells
        // which it was. One still in transition counts as chosen, for it may not be on the stack
        // yet.
        if (!screens->IsScreenOnStack("ClanCardDialog", true) && !screens->IsTransitioning("ClanCardDialog")) {
            Log(3, "DidNotSelectClanFromList");
            co_return Manager().EndGuide(false);
        }
        Log(3, "SelectClanFromList");
        co_await Arrived("ClanCardDialog");
        co_await CardLoaded();

        // Looked up after the load wait, since the dialog may have closed meanwhile. No dialog or
        // no clan leads to the same prompt as a full clan or one that the player cannot join.
        const auto card = ClanCardDialog::Instance();
        const auto clan = card ? card->Clan() : nullptr;
        // Room is counted from the members of the loaded clan, not from the m_numMembers that the
        // check on the list used.
        if (clan && std::ssize(clan->GetAllMembers(false)) < SizeLimit() && CanPlayerJoin(*clan)) {
            Manager().InitOptionalInteractive(kCardLayer, "join", "GuildsUnlock_Join", false);
        } else {
            Manager().InitNoTarget("GuildsUnlock_SomethingWentWrong", true);
        }
        co_await Overlay();
        Log(4, "ViewClanCardDialog");
        Manager().EndGuide(false);
    }

    /// Until the clan card has its clan, heard of through its own event.
    static Routine CardLoaded() {
        const auto card = ClanCardDialog::Instance();
        if (!card || card->IsLoaded()) co_return;
        struct Loaded {
            bool done = false;
        };
        // The flag is shared between this routine and the listener, so the listener does not
        // depend on the routine's frame still being there.
        const auto loaded = std::make_shared<Loaded>();
        card->m_clanDataLoaded.Add(card, [loaded] { loaded->done = true; });
        // A dialog that closes before its clan arrives ends the wait too; the listener is then
        // taken off only when the dialog still exists.
        co_await WaitUntil([loaded, card] { return loaded->done || !card; });
        if (card) card->m_clanDataLoaded.Remove(card);
    }

    /// Each tab of the player's own clan, one after the other.
    static Routine GuildsExplain() {
        if (!PlayerClanData::Instance()->IsPlayerInClan()) co_return Manager().EndGuide(false, false);
        const auto screen = FEScreenManager::Instance()->GetComponentOnScreen<ClanScreen>("ClanScreen", false);
        if (!screen) co_return Manager().EndGuide(false, false);
        // Makes the check for one tab: isAt(eTab::Members) turns true once the screen shows
        // Members. It is also true when the screen has gone, so the waits below cannot hang on a
        // closed screen.
        const auto isAt = [screen](eTab tab) { return [screen, tab] { return !screen || screen->Tab() == tab; }; };

        co_await Explain("overview_panel", "GuildsExplain_Intro");
        Log(1, "Intro");
        Manager().InitInteractive(kClanLayer, "members", "GuildsExplain_GoToMembers", true);
        co_await WaitUntil(isAt(eTab::Members));
        Log(2, "GoToMembers");
        co_await Explain("members_list", "GuildsExplain_Members");
        Log(3, "ExplainMembers");
        Manager().InitInteractive(kClanLayer, "leaderboard", "GuildsExplain_GoToLeaderboards", true);
        co_await WaitUntil(isAt(eTab::Leaderboard));
        Log(4, "GoToLeague");
        co_await Explain("leaderboard_panel", "GuildsExplain_Leaderboard");
        Log(5, "ExplainLeaderboard");
        Manager().InitInteractive(kClanLayer, "rewards", "GuildsExplain_GoToRewards", true);
        co_await WaitUntil(isAt(eTab::Rewards));
        Log(6, "GoToRewards");
        co_await Explain("rewards_panel", "GuildsExplain_Rewards");
        Log(7, "ExplainRewards");
        Manager().InitInteractive(kClanLayer, "chat", "GuildsExplain_GoToChat", true);
        co_await WaitUntil(isAt(eTab::Chat));
        Log(8, "GoToChat");
        Manager().InitOptionalInteractive(kClanLayer, "chat_bar", "GuildsExplain_Chat", false);
        co_await Overlay();
        Log(9, "ExplainChat");
        Manager().EndGuide(false);
    }

    /// Until the player has read the prompt on this part of the clan screen.
    static Wait Explain(const std::string& target, const std::string& message) {
        // A plain function, not a coroutine: the prompt is set up as soon as it is called, and the
        // caller has to await the returned wait for the lesson to pause.
        Manager().InitCloseOnAnyClick(kClanLayer, target, message, false);
        return Overlay();
    }
};
ENGINE_REGISTER(ClanLessons);

}  // namespace
}  // namespace Brim
