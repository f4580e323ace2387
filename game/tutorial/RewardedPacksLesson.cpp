// The repeatable lesson that invites a player with free packs waiting to collect them, takes him to the shop and,
// while he is new, leads him through opening each of them.

#include <algorithm>
#include <set>

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FEFlowFsm.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/CollectRewardedPacksDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;
using PackGroups = std::vector<std::vector<Ref<PackData>>>;

constexpr eLesson kLesson = eLesson::CollectRewardedPacksRepeatable;
constexpr const char* kShopScreen = "ShopScreen";
constexpr const char* kShopLayer = "ShopScreenLayer";
constexpr const char* kShopFlow = "Shop";
constexpr const char* kConversionDialog = "BlueprintCardConversionDialog";
constexpr const char* kConversionLayer = "BlueprintCardConversionDialogLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }
void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }
PlayerPacksData& Packs() { return *PlayerData::GetPacksData(); }

void ClearTargetImage() {
    if (const auto overlay = TutorialOverlay::Instance()) overlay->ClearTargetImage();
}

/// The free packs that can be opened now, but for those passed over.
std::vector<Ref<PackData>> SuitablePacks(const std::set<std::string>& passedOver) {
    std::vector<Ref<PackData>> packs;
    for (const auto& pack : Packs().RewardedPacks())
        if (pack->IsSuitableForRewardedPacksTutorial() && !passedOver.contains(pack->m_id)) packs.push_back(pack);
    return packs;
}

/// Those by shop tab: the triggering pack's tab first, and the triggering pack first of all.
PackGroups GroupedPackData(const ShopScreen& shop, const std::set<std::string>& passedOver = {}) {
    std::vector<Ref<PackData>> packs = SuitablePacks(passedOver);
    const Ref<RewardedPackData> triggering = Manager().TriggeringRewardedPack;
    const std::string firstTab = shop.GetTabOrDefault(triggering.Get());
    std::ranges::stable_partition(packs,
                                  [&](const auto& pack) { return shop.GetTabOrDefault(pack.Get()) == firstTab; });
    if (const auto found = std::ranges::find(packs, Ref<PackData>(triggering)); found != packs.end())
        std::rotate(packs.begin(), found, found + 1);

    PackGroups groups;
    std::vector<std::string> tabs;
    for (const auto& pack : packs) {
        const std::string tab = shop.GetTabOrDefault(pack.Get());
        const auto at = std::ranges::find(tabs, tab);
        if (at == tabs.end()) {
            tabs.push_back(tab);
            groups.push_back({pack});
        } else {
            groups[at - tabs.begin()].push_back(pack);
        }
    }
    return groups;
}

class RewardedPacksLesson final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(kLesson, [this] { return CollectRewardedPacksRepeatable(); });
    }

private:
    /// The lesson is never done: it comes back whenever new free packs arrive.
    static void End() { Manager().EndGuide(false, false); }

    static void ReleaseQuickNav() {
        if (const auto menu = QuickNav::Instance()) menu->SetTutorialRequiresQuicknav(false);
    }

    static bool IsShopFlowActive() { return FEFlowController::Instance()->IsFlowFsmActive(kShopFlow); }
    static bool ShopFlowHasChild() {
        return IsShopFlowActive() && FEFlowController::Instance()->GetFlowFsm(kShopFlow)->HasChildFSM();
    }

    Routine CollectRewardedPacksRepeatable() {
        const auto screens = FEScreenManager::Instance();
        const bool isOnboarded = PlayerData::Instance()->IsPlayerOnboarded();
        const auto top = screens->GetCurrentScreen();
        const std::string screenName = top ? top->GetSceneObject()->Name() : std::string();
        const std::string stackName = top ? top->StackName() : std::string();
        if (!ClientTweakParams::Instance()->m_rewardedPackTweaks.ShouldStartTutorial(screenName)) co_return End();
        KW::CoreAnalytics::Log("collect_pack_tutorial",
                               {{"stack", stackName}, {"screen", screenName}, {"is_onboarded", isOnboarded}});

        co_await WaitUntil([screens] { return !screens->IsTransitioning(); });
        const Ref<RewardedPackData> triggering = Manager().TriggeringRewardedPack;
        // The dialog and the shop it leads to open on the front end's own stack, over whichever screen is up.
        m_answer.reset();
        CollectRewardedPacksDialog::Open(triggering, "", {this, [this](bool toShop) { m_answer = toShop; }});
        Log(1, "OpenCollectRewardedPacksDialog");
        co_await WaitUntil([this] { return m_answer.has_value(); });
        if (!*m_answer) {
            Log(2, "SelectedLater");
            if (triggering) Packs().SetSeenRewardedPacks({triggering});
            Packs().SaveUnsuitableRewardPackTutorialIds();
            co_return End();
        }

        if (triggering && triggering->HasTab()) ShopScreen::InitialTab() = triggering->Tab();
        co_await Arrived(kShopScreen);
        Log(3, "GoneToShopScreen");
        const Handle<ShopScreen> shop = screens->GetComponentOnScreen<ShopScreen>(kShopScreen);
        if (!shop) co_return End();

        if (isOnboarded) {
            m_hasLeft = false;
            co_await WatchOnboarded(shop);
            // The player went elsewhere with packs still to open; they are offered again another time.
            if (m_hasLeft) co_return End();
        } else {
            co_await LeadNewPlayer(shop);
        }

        ClearTargetImage();
        if (shop) shop->SetSeenPacks();
        Packs().SaveUnsuitableRewardPackTutorialIds();
        ReleaseQuickNav();
        Log(5, "LeftShop");
        End();
    }

    /// The player has left the shop, by quick navigation or by its own way out.
    void StopWatching() {
        ReleaseQuickNav();
        QuickNav::Instance()->SetFlowToExecute({});
        m_hasLeft = true;
    }

    /// A player who knows the shop opens the packs himself; the lesson keeps the menu usable and notes each one.
    /// Sets m_hasLeft when the player leaves the shop before he has opened them all.
    Routine WatchOnboarded(Handle<ShopScreen> shop) {
        const auto left = std::make_shared<bool>(false);
        QuickNav::Instance()->SetFlowToExecute({this, [left](QuickNav::Jump jump) {
                                                    *left = true;
                                                    jump();
                                                    ReleaseQuickNav();
                                                }});
        QuickNav::Instance()->SetTutorialRequiresQuicknav(true);
        Packs().SaveUnsuitableRewardPackTutorialIds();

        const auto hasLeft = [left] { return *left || !IsShopFlowActive(); };
        PackGroups groups = GroupedPackData(*shop);
        while (FEScreenManager::Instance()->IsScreenOnStack(kShopScreen) && !groups.empty()) {
            Log(4, "OpenPackOnboarded");
            Manager().m_purchaseCompleted = false;
            const auto isBuying = [left] { return !*left && IsShopFlowActive() && !Manager().m_purchaseCompleted; };
            if (ClientTweakParams::Instance()->m_fixedFlowForRewardedPackTutorial) {
                co_await WaitUntil([isBuying] { return !isBuying(); });
            } else {
                co_await WaitUntil([left] { return *left || !IsShopFlowActive() || ShopFlowHasChild(); });
                if (!hasLeft()) co_await WaitUntil([isBuying] { return !isBuying(); });
            }
            if (hasLeft() || !shop) co_return StopWatching();

            groups = GroupedPackData(*shop);
            if (!groups.empty() && !Packs().HasRewardedPackOnTab(shop->CurrentTab())) {
                // The shop reopens after the reveal on the tab of the next pack to open.
                if (const auto reveal = RevealController::Instance())
                    reveal->OverrideReturnStoreTab(shop->GetTabOrDefault(groups.front().front().Get()));
            }
            co_await WaitUntil([] { return !ShopFlowHasChild(); });
            co_await Arrived(kShopScreen);
            if (hasLeft() || !shop) co_return StopWatching();
            ClearTargetImage();
        }
        QuickNav::Instance()->SetFlowToExecute({});
    }

    /// A new player is kept in the shop and shown each free pack in turn until none is left, then taken back.
    Routine LeadNewPlayer(Handle<ShopScreen> shop) {
        TutorialManager::ToggleTopBarNavigation("", false, false);
        QuickNav::Instance()->EnableButton(false);
        m_passedOver.clear();
        // A pack that no tile shows cannot be opened here; once a round shows none, the player is let go.
        m_shownAny = true;
        while (shop && m_shownAny && !SuitablePacks(m_passedOver).empty()) {
            Log(4, "OpenPackNew");
            m_shownAny = false;
            co_await OpenEach(shop, GroupedPackData(*shop, m_passedOver));
        }
        TutorialManager::ToggleTopBarNavigation("", true, false);
        QuickNav::Instance()->EnableButton(true);
        FEFlowController::Instance()->SendFlowEvent("ON_BACK");
    }

    /// Points at each pack's tile in turn, a tab at a time, and waits for its reveal to bring the player back. A tile
    /// not on show yet is tried again at the end of its tab; the last pack of a tab without a tile ends the round.
    Routine OpenEach(Handle<ShopScreen> shop, PackGroups groups) {
        for (std::vector<Ref<PackData>>& group : groups) {
            for (std::size_t index = 0; index < group.size(); ++index) {
                const Ref<PackData> pack = group[index];
                if (!shop) co_return;
                if (const std::string tab = shop->GetTabOrDefault(pack.Get()); shop->CurrentTab() != tab)
                    shop->TabClicked(tab, pack);
                co_await NextFrame();
                const std::string target = "pack_" + pack->m_id;
                const auto tile = Manager().GetTutorialMaskTarget(kShopLayer, target, true);
                if (!tile || !tile->GetSceneObject()->ActiveInHierarchy()) {
                    if (index + 1 == group.size()) co_return;
                    group.push_back(pack);
                    continue;
                }
                ScrollIntoView(kShopLayer, target);
                Manager().m_purchaseCompleted = false;
                Manager().InitInteractive(kShopLayer, target, "", true, true);
                m_shownAny = true;
                co_await ThroughReveal(TutorialManager::GetRevealScreenName(*pack));
                // A pack that the tap did not open, refused or of a kind that nothing reveals, is not shown again: the
                // player is never held in the shop on it.
                if (!Manager().m_purchaseCompleted) m_passedOver.insert(pack->m_id);
            }
        }
    }

    /// Until the pack's reveal has come and gone, and the shop is back; or, when the tap opened nothing, until the
    /// shop is still again. A blueprint that the pack brought comes up over the reveal as it ends; the player is led
    /// to close it, and nowhere else.
    static Routine ThroughReveal(std::string screen) {
        co_await WaitUntil([] {
            const bool isBackInShop = FEScreenManager::Instance()->IsAtScreen(kShopScreen) &&
                                      !TutorialManager::IsTutorialScreenActive() &&
                                      !TutorialManager::IsWaitingForTransitionFrom("BusyDialog");
            return Manager().m_purchaseCompleted || isBackInShop;
        });
        if (!Manager().m_purchaseCompleted || screen.empty()) co_return;
        co_await Arrived(screen);
        ClearTargetImage();
        const auto isConversionUp = [] {
            const auto screens = FEScreenManager::Instance();
            return screens->IsScreenOnStack(kConversionDialog) || screens->IsTransitioning(kConversionDialog);
        };
        co_await WaitUntil([screen, isConversionUp] {
            return !TutorialManager::IsWaitingForTransitionFrom(screen) || isConversionUp();
        });
        if (isConversionUp()) {
            co_await Arrived(kConversionDialog);
            Manager().InitInteractive(kConversionLayer, "close", "", false, true);
            co_await Gone(kConversionDialog);
            co_await Overlay();
        }
        co_await Gone(screen);
        co_await Arrived(kShopScreen);
    }

    std::optional<bool> m_answer;
    bool m_hasLeft = false;
    bool m_shownAny = false;
    std::set<std::string> m_passedOver;
};
ENGINE_REGISTER(RewardedPacksLesson);

}  // namespace
}  // namespace Brim
