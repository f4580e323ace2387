/*
 * Checks what a player sees when he cannot pay, from the dialog that opens to the screen he ends
 * on. The tests set his resources, raise a shortage through a dialog's Show or by pushing a flow,
 * and read the result from the dialog's data dictionary. Screens change through flows that take
 * time, so every step that opens or closes one has to settle before the top screen is read.
 */
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"
#include "game/ui/shop/PackItem.h"
#include "game/ui/shop/ShopItem.h"
#include "game/ui/shop/ShopScreen.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;

/// A player on the hub, short of something.
class CantAfford : public ClientTest {
protected:
    // The tests expect to return to the hub, so it must be on top and settled before a shortage is
    // raised.
    CantAfford() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    // Returns the dialog on the top screen once the screens have settled. It throws when the top
    // screen has no such component, because a reference cannot be empty, and the message names the
    // screen that was found instead.
    template <class Dialog>
    Dialog& Open() {
        SettleScreens();
        const auto dialog = Screens().GetComponentOnScreen<Dialog>(TopScreen());
        if (!dialog) throw std::runtime_error("the dialog on top is " + TopScreen());
        return *dialog;
    }
    template <class Dialog>
    Value Shown(const char* name) {
        return Open<Dialog>().template GetComponent<UIDataDictionary>()->GetVariable(name);
    }
    static ResourceCollection Cost(eResourceType type, int amount) {
        ResourceCollection cost;
        cost.SetResource(type, amount);
        return cost;
    }
    // Pushes the flow directly with its payload, so cost and current are free numbers here and the
    // player's real resources play no part in the gap.
    static void PushTrainingPointsShortage(int cost, int current) {
        KW::Frontend::FEFlowController::Instance()->PushFlowFsm("CantAffordFlow", "ON_CANT_AFFORD_CXP",
                                                                Navigation::TopStackName(),
                                                                Make<CantAffordCXPStateData>("", cost, current));
    }
};

TEST_F(CantAfford, TheShopsItemThatCoversTheGapWithTheLeastLeftOverIsShownBesideTheWayToTheResourcesTab) {
    // The gap is 1025 - 225 = 800 gems. The offer of 550 does not cover it, so the one of 2400 is
    // expected.
    PlayerData::GetResources()->SetResource(eResourceType::gems, 225, true);
    CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", Cost(eResourceType::gems, 1025));
    auto& dialog = Open<CantAffordGotoShopDialog>();
    EXPECT_EQ(Shown<CantAffordGotoShopDialog>("required_amount"), 800);
    EXPECT_EQ(Shown<CantAffordGotoShopDialog>("state").ToString(), "ShowBestIap");
    const auto tile = dialog.GetComponentInChildren<ShopItem>();
    ASSERT_TRUE(tile && tile->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(tile->GetComponent<UIDataDictionary>()->GetVariable("amount"), 2400) << "the 550 gems fall short";

    dialog.OnConfirmClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ShopScreen");
    EXPECT_EQ(ShopScreen::Instance()->CurrentTab(), "gems");
}

TEST_F(CantAfford, ADialogThatComesBackWithTheShortageMadeUpGoesBackByItself) {
    // The first round returns with 500 of 1025 gems, so the dialog must still be there. The second
    // returns with exactly 1025, which is enough, and the player lands on the hub.
    for (const auto [gemsMeanwhile, screenAfter] :
         {std::pair{500, "CantAffordGotoShopDialog"}, {1025, "GameHUBScreen"}}) {
        PlayerData::GetResources()->SetResource(eResourceType::gems, 225, true);
        CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", Cost(eResourceType::gems, 1025));
        Open<CantAffordGotoShopDialog>();
        KW::Frontend::FEFlowController& flows = *KW::Frontend::FEFlowController::Instance();
        flows.PushFlowFsm("Shop", "ON_SHOP", Navigation::TopStackName(), nullptr, {});
        SettleScreens();
        ASSERT_EQ(TopScreen(), "ShopScreen");
        PlayerData::GetResources()->SetResource(eResourceType::gems, gemsMeanwhile, true);
        flows.SendFlowEvent("ON_BACK", Navigation::TopStackName());
        SettleScreens();
        EXPECT_EQ(TopScreen(), screenAfter) << gemsMeanwhile;
        // Rejecting the dialog that stayed open brings the next round back to the hub, where it
        // has to start.
        if (TopScreen() != "GameHUBScreen") Open<CantAffordGotoShopDialog>().OnRejectClicked();
        SettleScreens();
    }
}

TEST_F(CantAfford, AFlowThatClosesTheShopsModalClosesAPacksInformationOnTopAndNothingElse) {
    KW::Frontend::FEFlowController& flows = *KW::Frontend::FEFlowController::Instance();
    flows.PushFlowFsm("Shop", "ON_SHOP", Navigation::TopStackName(), nullptr, {});
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ShopScreen");
    // Builds a graph whose one state holds the CloseShopModal action. Creating the object is
    // enough to run it, and the screens then settle before the caller looks at them.
    const auto closeModal = [&] {
        InstantiateXml("<Object><Graph><State name='Close'><CloseShopModal/></State></Graph></Object>");
        SettleScreens();
    };
    // With no modal open the action must leave the shop itself alone.
    closeModal();
    EXPECT_EQ(TopScreen(), "ShopScreen");

    // The first pack will do, as the test is about the screen on top; at() throws if the player
    // has no packs.
    const Ref<PackData> pack = PlayerData::GetPacksData()->Packs().at(0);
    flows.SendFlowEvent("ON_PACK_INFO", Make<PackInfoStateData>(pack, "ShopScreen", true));
    SettleScreens();
    ASSERT_EQ(TopScreen(), "PackInfoScreen");
    closeModal();
    EXPECT_EQ(TopScreen(), "ShopScreen");
}

TEST_F(CantAfford, AShortageThatTheShopCannotMakeUpSaysWhatItCostsAndGoesBackWhereThePlayerWas) {
    PlayerData::GetResources()->SetResource(eResourceType::rank_up_token, 0, true);
    // The call is the same as for gems, but for this resource a different dialog type is expected
    // on top.
    CantAffordGotoShopDialog::Show("", Cost(eResourceType::rank_up_token, 3));
    auto& dialog = Open<GenericCantAffordDialog>();
    EXPECT_EQ(Shown<GenericCantAffordDialog>("resource_type").ToString(), "rank_up_token");
    dialog.OnRejectClicked();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

TEST_F(CantAfford, TheTrainingPointsDialogOffersThePackThatCoversTheGapAndOpensTheShopOnItsTab) {
    // The gap is 1200 - 450 = 750, which is more than any pack offers. The dialog must still open
    // and show the amount.
    PushTrainingPointsShortage(1200, 450);
    EXPECT_EQ(Shown<CantAffordCXPGotoShopDialog>("required_amount"), 750);
    EXPECT_EQ(Shown<CantAffordCXPGotoShopDialog>("has_best_pack"), false) << "no pack holds as many";
    Open<CantAffordCXPGotoShopDialog>().OnRejectClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "GameHUBScreen");

    // Now the gap is 400 - 100 = 300, which a pack does cover. The first dialog had to be rejected
    // before this, so that the second flow also starts from the hub.
    PushTrainingPointsShortage(400, 100);
    auto& dialog = Open<CantAffordCXPGotoShopDialog>();
    EXPECT_EQ(Shown<CantAffordCXPGotoShopDialog>("has_best_pack"), true);
    // The pack is kept by reference here because its tab is compared after the dialog has given
    // way to the shop.
    const Ref<PackData> pack = dialog.GetComponentInChildren<PackItem>()->Pack();
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->m_defId, "training_pack");
    dialog.OnGotoShop();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ShopScreen");
    EXPECT_EQ(ShopScreen::Instance()->CurrentTab(), pack->Tab());
}

}  // namespace
}  // namespace Tests
