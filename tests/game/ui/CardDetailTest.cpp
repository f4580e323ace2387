/*
 * Checks the card dialog and the dialogs around it: ratings and training, blueprints and fusing,
 * the synergy grid, and the payload that carries the shown card between views. The fixtures build
 * on each other: CardDetail starts the game and opens cards, BlueprintDialogs adds an account with
 * a blueprint ready to fuse, and SynergyGrid fuses it and opens the resulting card. Tests act
 * through taps or dialog methods and read the outcome from the screens' data dictionaries. Cards
 * from the roster are the live ones, so a field changed on one shows the next time the dialog is
 * opened.
 */
#include "engine/core/Json.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/ServerTransactionController.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/cards/SynergyParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/carddetail/BlueprintDialogs.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/carddetail/SynergyWidgets.h"
#include "game/ui/cards/PlayerCardLayout.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;
using eTab = eCardDialogTab;

class CardDetail : public BootTest {
protected:
    /// A player who asks for it starts with a blueprint that his best card can fuse with.
    explicit CardDetail(bool withBlueprint = false) {
        // The setting applies to new accounts, so it must reach the server before StartGame()
        // runs.
        if (withBlueprint)
            m_server.Control("document", {{"name", "new_accounts"}, {"set", Dictionary{{"blueprint_to_fuse", true}}}});
        StartGame();
        WaitForFrontend();
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    static Ref<BrimPlayerItem> Owned(int index = 0) { return PlayerData::GetRoster()->Items().at(index); }
    // Hands out a clone, so that a test works on a card of its own and not on the library's shared
    // definition. The card is not in the player's roster.
    static Ref<BrimPlayerItem> Definition(const std::string& id) {
        return BrimPlayerDefinitionLibrary::Instance()->GetDefinition(id)->Clone().As<BrimPlayerItem>();
    }
    // Looks the dialog up by screen name on each call and does not ask whether it is on top. Tests
    // that depend on that check TopScreen() themselves.
    static Handle<BrimPlayerCardDialog> Dialog() {
        return Screens().FindScreen("BrimPlayerCardDialog")->GetComponent<BrimPlayerCardDialog>();
    }
    static Value Shown(const char* name) { return Dialog()->GetComponent<UIDataDictionary>()->GetVariable(name); }
    static std::string HubStack() { return Screens().FindScreen("GameHUBScreen")->StackName(); }

    // Goes through the dialog's own Show on the hub's stack, so pressing back once leads to the
    // hub again.
    void Open(const Ref<BrimPlayerItem>& card, bool allowModifications = true, eTab tab = eTab::Stats) {
        BrimPlayerCardDialog::Show(card, allowModifications, HubStack(), tab);
        SettleScreens();
    }
};

TEST_F(CardDetail, AnOwnedCardShowsWhatItsOwnerCanDo) {
    Open(Owned());
    ASSERT_EQ(TopScreen(), "BrimPlayerCardDialog");
    EXPECT_EQ(Dialog()->PlayerItem(), Owned());
    EXPECT_EQ(Shown("is_owned"), Value(true));
    EXPECT_EQ(Shown("level"), Value(1));
    EXPECT_EQ(Shown("training_state"), Value(BrimPlayerCardDialog::eUpgradeState::Available));
    EXPECT_FALSE(Shown("primary_stats").AsList().IsEmpty());

    PressBack();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

TEST_F(CardDetail, ACardThatIsNotOwnedOrMayNotChangeOffersNothing) {
    // The two ways to a read-only card: one that is not owned although changes are allowed, and
    // one that is owned while changes are not. The dialog reports is_owned as false for both, so
    // that value tells whether the card may be changed and not just who has it.
    for (const auto& [card, allow] : {std::pair{Definition("anvils_qb_0"), true}, {Owned(), false}}) {
        Open(card, allow);
        EXPECT_EQ(Shown("is_owned"), Value(false)) << card->m_defId;
        EXPECT_EQ(Shown("has_synergy"), Value(false)) << card->m_defId;
        PressBack();
    }
    Open(Definition("anvils_qb_0"));
    EXPECT_EQ(Shown("training_type").AsText(), "None");
    EXPECT_EQ(Shown("training_state").AsText(), "None");
}

TEST_F(CardDetail, ACardThatCannotGetSynergyShowsNoRowsToBuyWhateverGridItNames) {
    // The two assertions below hold the premise: this card does have a synergy definition and
    // still may not receive synergy. Without both, an empty list of rows would prove nothing.
    const Ref<BrimPlayerItem> card = Definition("anchors_prime_rare_nat");
    ASSERT_TRUE(SynergyParams::Instance()->GetSynergyDefinition(*card));
    ASSERT_FALSE(SynergyParams::Instance()->CanRecieveSynergy(*card));
    Open(card, true, eTab::Synergy);
    EXPECT_EQ(Shown("tab"), Value(eTab::Synergy));
    EXPECT_TRUE(Shown("synergy_rows").AsList().IsEmpty());
}

TEST_F(CardDetail, ADraftPickShowsNoRatings) {
    Open(Definition("draft_pick_rare"));
    EXPECT_EQ(Dialog()->State(), BrimPlayerCardDialog::eState::DraftPick);
    EXPECT_EQ(Shown("is_nft"), Value(true));
    // Either a missing value or an empty list counts as no ratings, and the null test comes first
    // so that AsList() is not asked of a null.
    EXPECT_TRUE(Shown("primary_stats").IsNull() || Shown("primary_stats").AsList().IsEmpty());
}

TEST_F(CardDetail, APreCardFlowDecidesWhetherTheDialogOpens) {
    int held = 0;
    {
        // The flow is tied to this object's lifetime. While it lives, the flow counts the request
        // and never runs the callback it is given, so the dialog stays closed and the hub stays on
        // top.
        Object holder;
        BrimPlayerCardDialog::SetPreCardFlow({&holder, [&held](const Callback<>&) { ++held; }});
        Open(Owned());
        EXPECT_EQ(held, 1);
        EXPECT_EQ(TopScreen(), "GameHUBScreen");
    }
    // Its owner has gone, so the dialog opens at once again.
    Open(Owned());
    // The count is still 1, which shows that the flow whose owner is gone was not called again.
    EXPECT_EQ(held, 1);
    EXPECT_EQ(TopScreen(), "BrimPlayerCardDialog");
    // The flow belongs to the class and not to one dialog, so it is cleared here to keep it from
    // reaching later openings.
    BrimPlayerCardDialog::SetPreCardFlow({});
}

TEST_F(CardDetail, ACardTappedInTheTutorialMatchStaysReadOnlyAfterIt) {
    // Before the match the same card can be changed, which proves that the later false comes from
    // the match.
    TapObject("Best");
    ASSERT_EQ(TopScreen(), "BrimPlayerCardDialog");
    EXPECT_EQ(Shown("is_owned"), Value(true));
    PressBack();

    // The tutorial mode and the in-game state are in force just for this tap. Both are undone
    // before the checks, so the dialog is read-only because of where the card was tapped, not
    // because of the present state.
    InGameModeSetup::Current().Mode = eGameMode::TUTORIAL;
    ClientLink::Get().gameState = eGameState::InGame;
    TapObject("Best");
    ClientLink::Get().gameState = eGameState::Frontend;
    InGameModeSetup::Current().Clear();
    ASSERT_EQ(TopScreen(), "BrimPlayerCardDialog");
    EXPECT_EQ(Shown("is_owned"), Value(false));
    PressBack();

    // A fresh opening on the hub gives the same answer, so the card itself is remembered and not
    // merely the dialog that was open.
    TapObject("Best");
    EXPECT_EQ(Shown("is_owned"), Value(false));
    // Another card was never opened in the match, and may still change.
    PressBack();
    TapObject("Second");
    EXPECT_EQ(Shown("is_owned"), Value(true));
}

TEST_F(CardDetail, AtMaxLevelThePreviewChangesNothing) {
    const Ref<BrimPlayerItem> card = Owned();
    // The level is raised on the roster's own card before the dialog opens, because the preview is
    // worked out from the card as it is then.
    card->m_level = card->MaxLevel();
    Open(card);
    EXPECT_TRUE(Shown("upgrade_stats").AsList().IsEmpty());
    EXPECT_EQ(Shown("can_level_up"), Value(false));
    EXPECT_EQ(Shown("is_max_level"), Value(true));
}

/// The stat table of one card, through the dialog's own calculation.
class CardStatTable : public CardDetail {
protected:
    // Opens the card anew, so the table reflects the card's present fields, and finds the row by
    // its text key. A missing row is recorded as a failure and yields an empty dictionary, which
    // lets the test run on.
    Dictionary Row(const Ref<BrimPlayerItem>& card, const std::string& name) {
        Open(card);
        const Value rows = Shown("primary_stats");
        for (const Value& row : rows.AsList())
            if (row.AsDictionary().Get("name").AsText() == name) return row.AsDictionary();
        ADD_FAILURE() << "No row " << name;
        return {};
    }
};

TEST_F(CardStatTable, EqualLevelsChangeNoRating) {
    const Ref<BrimPlayerItem> card = Owned();
    // No card has to be opened first, since the calculation is given both cards and both levels.
    // The plain list then drops rows without a change, while the unfiltered one keeps a row for
    // every rating with an increase of 0.
    Dialog()->CalculateUpgradeStats(*card, 3, *card, 3);
    EXPECT_TRUE(Dialog()->GetUpgradeStats().IsEmpty());
    const List all = Dialog()->GetUnfilteredUpgradeStats();
    ASSERT_EQ(all.Count(), BrimItem::kNumRatings);
    for (const Value& row : all) EXPECT_EQ(row.AsDictionary().Get("increase"), Value(0));
    EXPECT_EQ(Dialog()->UpgradePowerIncrease(), 0);
}

TEST_F(CardStatTable, ThePowerRowComesFirstAndIsPrimary) {
    Open(Owned());
    const Dictionary power = Shown("primary_stats").AsList().At(0).AsDictionary();
    EXPECT_EQ(power.Get("name").AsText(), "TEXT_Power_Rating");
    EXPECT_EQ(power.Get("is_primary"), Value(true));
    EXPECT_EQ(power.Get("current"), Value(Owned()->TotalPower));
}

TEST_F(CardStatTable, SynergyAndBoostKeysAppearOnlyWhereTheyApply) {
    const Ref<BrimPlayerItem> card = Owned();
    // A card without bonuses must not have these keys at all, which differs from having them at 0.
    // The boosted percentage is the exception: it is there with the value 0.
    const Dictionary plain = Row(card, "TEXT_speed_rating");
    for (const char* key : {"synergy", "synergy_percentage_of_highest_max_stat", "max_synegy_bonus", "boost_increase"})
        EXPECT_FALSE(plain.Has(key)) << key;
    EXPECT_EQ(plain.Get("boosted_percentage_of_highest_max_stat"), Value(0));
    // The dialog is closed before the card changes, so that the next Row() builds the table from
    // the new bonuses.
    PressBack();

    // Half-way bonuses go to the even neighbour.
    card->m_synergyBonus[0] = 2.5f;
    card->m_synergyMaxBonus[0] = 3.5f;
    // The boost is present but not switched on, so its 3 points appear as boost_increase and
    // nowhere else: current is the rating plus the rounded synergy bonus of 2, and the boosted
    // percentage stays 0.
    card->m_hasBoost = true;
    card->m_boostBonus[0] = 3;
    const Dictionary boosted = Row(card, "TEXT_speed_rating");
    EXPECT_EQ(boosted.Get("synergy"), Value(2));
    EXPECT_EQ(boosted.Get("max_synegy_bonus"), Value(4));
    EXPECT_EQ(boosted.Get("current"), Value(card->m_ratings[0] + 2));
    EXPECT_EQ(boosted.Get("boost_increase"), Value(3));
    EXPECT_EQ(boosted.Get("is_boost_active"), Value(false));
    EXPECT_EQ(boosted.Get("boosted_percentage_of_highest_max_stat"), Value(0));
}

TEST_F(CardStatTable, AFullyTrainedCardWithItsBoostOnHasReachedItsMaximum) {
    const Ref<BrimPlayerItem> card = Owned();
    // With the top level reached and the boost active there is nothing left to gain, so the row's
    // delta must be 0. The maximum is also a share of the highest one there is, so it may not
    // exceed 1.
    card->m_level = card->MaxLevel();
    card->m_hasBoost = true;
    card->m_isBoostActive = true;
    card->m_boostBonus[0] = 3;
    const Dictionary speed = Row(card, "TEXT_speed_rating");
    EXPECT_EQ(speed.Get("boost_increase"), Value(3));
    EXPECT_EQ(speed.Get("stat_delta"), Value(0));
    EXPECT_EQ(speed.Get("is_stat_maxed"), Value(true));
    EXPECT_LE(speed.Get("max_percentage_of_highest_max_stat").ToFloat(), 1.0f);
}

/// The blueprint that a new player is given, with the base card that it is ready to fuse with.
class BlueprintDialogs : public CardDetail {
protected:
    BlueprintDialogs() : CardDetail(true) {}

    // Filled by GetFuseState() with the base card that fits the blueprint.
    Ref<BrimPlayerItem> m_matching;

    /// The one whose base card the player has trained for it; a new player may also have others.
    static Ref<BrimBlueprintItem> Blueprint() {
        // GetFuseState() needs somewhere to put the matching card, which is of no use here. The
        // result is null when no blueprint is ready.
        Ref<BrimPlayerItem> base;
        for (const auto& blueprint : PlayerData::GetBlueprints()->Items())
            if (blueprint->GetFuseState(base) == BrimBlueprintItem::eFuseState::Ready) return blueprint;
        return nullptr;
    }
    static Handle<BlueprintCardDialog> BlueprintDialog() {
        return Screens().FindScreen("BlueprintCardDialog")->GetComponent<BlueprintCardDialog>();
    }
    static Value ShownOnBlueprint(const char* name) {
        return BlueprintDialog()->GetComponent<UIDataDictionary>()->GetVariable(name);
    }
    // Gives the player one more blueprint by way of the command that the server would send. The
    // definition's data is copied first, so that the new id does not end up in the library, and
    // the id is what FindItem() later finds it by.
    static void AddBlueprint(const std::string& defId, const std::string& id) {
        const Dictionary blueprint = BrimPlayerDefinitionLibrary::Instance()->GetDefinition(defId)->Data.Copy();
        blueprint.Set("id", id);
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setBlueprintItem",
                                                                                  Json::Write(blueprint), nullptr);
    }
};

TEST_F(BlueprintDialogs, TheFuseStateDependsOnTheSwitchAndOnWhoMayChangeIt) {
    // A reference into the shared client settings: writing to it changes the switch for the whole
    // client, which is why the test turns it back on at the end.
    bool& fusing = ClientTweakParams::Instance()->m_enableBlueprintFusing;
    // A preview exists in the Ready case alone. Turning fusing off sends the player to the
    // training ground, and forbidding changes makes the same blueprint count as not owned.
    const struct {
        bool fusing, allow;
        Value state;
        bool hasPreview;
    } cases[] = {{true, true, Value(BrimBlueprintItem::eFuseState::Ready), true},
                 {false, true, Value("UseInTrainingGround"), false},
                 {true, false, Value("NotOwned"), false}};
    for (const auto& [switchedOn, allow, state, hasPreview] : cases) {
        fusing = switchedOn;
        BlueprintCardDialog::Show(Blueprint(), allow, HubStack());
        SettleScreens();
        ASSERT_EQ(TopScreen(), "BlueprintCardDialog");
        EXPECT_EQ(ShownOnBlueprint("fuse_state"), state) << switchedOn << allow;
        const Value preview = ShownOnBlueprint("upgrade_stats");
        // The value is tested for being a list before it is counted, since there may be no list
        // without a preview. A real preview has one row for each rating.
        EXPECT_EQ(preview.IsList() && preview.AsList().Count() == BrimItem::kNumRatings, hasPreview)
            << switchedOn << allow;
        PressBack();
    }
    fusing = true;
}

TEST_F(BlueprintDialogs, TheMatchEffectOfACardThatABlueprintFusesWithShowsTheCardWithTheBlueprintsPicture) {
    const Ref<BrimBlueprintItem> blueprint = Blueprint();
    ASSERT_TRUE(blueprint);
    Ref<BrimPlayerItem> card;
    // Called for the card it hands back, the base card that the widget shows below; the state
    // itself is not needed.
    blueprint->GetFuseState(card);
    // A blueprint's picture is most often its base card's; this one has its own.
    blueprint->m_headshotId = "blueprint_portrait";
    const Handle<PlayerCardWidget> widget =
        InstantiateXml("<Canvas><PlayerCard/></Canvas>")->GetComponentInChildren<PlayerCardWidget>();
    widget->Init(card);
    // Finds the effect afresh on each call, because Init() rebuilds the card's layout and an
    // object kept from before could be out of date. Anything other than exactly one child under
    // the holder counts as no effect.
    const auto effect = [&] {
        const Handle<Transform> holder =
            KW::SceneObjectUtils::FindChildTransform(widget->Layout()->GetTransform(), "BP_Match_FX_Foreground", true);
        return holder && holder->ChildCount() == 1 ? holder->GetChild(0)->GetSceneObject() : nullptr;
    };
    ASSERT_TRUE(effect());
    // An effect that shows the card through data of its own; the pool hands the same one back to the next build.
    effect()->AddComponent<UIDataDictionary>();
    // The second build is the one that matters: the effect now has a dictionary, and Init() has to
    // fill it. The check after it makes sure that the same effect, with that dictionary, came
    // back.
    widget->Init(card);
    ASSERT_TRUE(effect() && effect()->GetComponent<UIDataDictionary>());

    const UIDataDictionary& onEffect = *effect()->GetComponent<UIDataDictionary>();
    const UIDataDictionary& onCard = widget->Layout()->DataDictionary();
    EXPECT_EQ(onEffect.GetVariable("player_image"), Value(HeadshotTexture("blueprint_portrait")));
    // The card keeps its own picture; the blueprint's goes to the effect alone, while the values
    // compared below are the same on both.
    EXPECT_NE(onEffect.GetVariable("player_image"), onCard.GetVariable("player_image"));
    for (const char* key : {"first_name", "second_name", "number", "def_id", "anim_start_delay"})
        EXPECT_EQ(onEffect.GetVariable(key), onCard.GetVariable(key)) << key;
}

TEST_F(BlueprintDialogs, TheCardOffersItsBlueprintsAndTheChooserTakesOne) {
    // The condition runs first and fills m_matching, so the card can be read after the question
    // mark. Any state but Ready gives null and stops the test at the next assertion.
    const Ref<BrimPlayerItem> base =
        Blueprint()->GetFuseState(m_matching) == BrimBlueprintItem::eFuseState::Ready ? m_matching : nullptr;
    ASSERT_TRUE(base);
    Open(base);
    EXPECT_EQ(Shown("has_available_blueprint"), Value(true));
    // With a single blueprint there is nothing to choose, so the tap leads straight to its dialog.
    TapObject("Blueprints");
    EXPECT_EQ(TopScreen(), "BlueprintCardDialog");
    PressBack();
    EXPECT_EQ(TopScreen(), "BrimPlayerCardDialog");

    // A second blueprint of the same definition under another id fits the same base card, so from
    // now on the button has to open the chooser.
    AddBlueprint(Blueprint()->m_defId, "bp-second");
    PressBack();
    Open(base);
    TapObject("Blueprints");
    ASSERT_EQ(TopScreen(), "ChooseBlueprintDialog");
    const auto chooser = Screens().FindScreen("ChooseBlueprintDialog")->GetComponent<ChooseBlueprintDialog>();
    const auto chosen = PlayerData::GetBlueprints()->FindItem("bp-second");
    // Selecting the same item again takes the selection back, so two calls leave nothing selected
    // and the third selects it once more for Confirm.
    chooser->SelectItem(chosen);
    chooser->SelectItem(chosen);
    EXPECT_FALSE(chooser->SelectedItem());
    chooser->SelectItem(chosen);
    TapObject("Confirm");
    ASSERT_EQ(TopScreen(), "BlueprintCardDialog");
    EXPECT_EQ(BlueprintDialog()->Blueprint(), chosen);
}

/// The limited edition that the new player's blueprint fuses into, and its synergy grid.
class SynergyGrid : public BlueprintDialogs {
protected:
    // Takes the player through a whole fuse, as the grid belongs to the card that comes out of it.
    // The order matters: the new card can be collected once the dialog has reached Conversion, and
    // the synergy tab is opened on the card dialog that follows.
    SynergyGrid() {
        BlueprintCardDialog::Show(Blueprint(), HubStack());
        SettleScreens();
        BlueprintDialog()->FuseWithBasePlayer();
        Settle();
        SettleScreens();
        // Its busy overlay has closed, and the fuse still shows as under way.
        EXPECT_EQ(ShownOnBlueprint("fuse_state"), Value("Fusing"));
        EXPECT_TRUE(StepUntil([] { return ShownOnBlueprint("state") == Value("Conversion"); }, 30));
        BlueprintDialog()->CollectNewPlayer();
        SettleScreens();
        Dialog()->OnSynergyTab();
        // One step more lets the tab take effect before a test looks for its rows.
        Step();
    }

    // Searched again on each call, so that a test which bought a row can read the grid as it
    // stands afterwards.
    static std::vector<Handle<SynergyRow>> Rows() { return Dialog()->GetComponentsInChildren<SynergyRow>(); }
    static Value ShownOnList(const char* name) {
        return Screens().FindScreen("SynergyPlayerListScreen")->GetComponent<UIDataDictionary>()->GetVariable(name);
    }
};

TEST_F(SynergyGrid, BuyingTheNextRowUnlocksItAndSaysWhatItCost) {
    ASSERT_EQ(TopScreen(), "BrimPlayerCardDialog");
    ASSERT_EQ(Dialog()->PlayerItem()->ItemType(), BrimItem::eItemType::le);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const auto state = [](const Handle<SynergyRow>& row) {
        return row->GetComponent<UIDataDictionary>()->GetVariable("state");
    };
    // Rows are sold in order: the first is on offer and the one after it stays locked until the
    // first is bought.
    EXPECT_EQ(state(rows[0]), Value(SynergyRow::eRowState::Next));
    EXPECT_EQ(state(rows[1]), Value(SynergyRow::eRowState::Locked));

    // Asking for the row spends nothing yet. The purchase goes to the server when Spend is tapped
    // in the confirmation, and it has to settle before the grid is read.
    rows[0]->OnPurchaseRow();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "SpendConfirmationDialog");
    TapObject("Spend");
    Settle();
    SettleScreens();
    // Both states have moved on by one: the bought row is unlocked and its neighbour has become
    // the next.
    EXPECT_EQ(state(Rows()[0]), Value(SynergyRow::eRowState::Unlocked));
    EXPECT_EQ(state(Rows()[1]), Value(SynergyRow::eRowState::Next));
    // Exactly one event may be logged for one purchase, and its cost is JSON text, here 1000 cash.
    const auto logged = TakeLogged("synergy_level_unlocked");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].Get("metadata_path").AsText(), "all");
    EXPECT_EQ(logged[0].Get("cost").AsText(), R"({"cash":1000})");
}

TEST_F(SynergyGrid, ARowThatTheServerRefusesCostsNothingSaysSoAndIsNotCountedAsUnlocked) {
    // The server sells the row of the level it knows, not of the one that the client sends.
    const Ref<BrimPlayerItem> card = Dialog()->PlayerItem();
    const int level = card->m_synergyLevel;
    const int cash = PlayerData::GetResources()->GetResource(eResourceType::cash);
    // Raising the level on the client alone makes its request disagree with the server, which then
    // refuses the row. The true level is put back once the answer has arrived.
    card->m_synergyLevel = level + 1;
    Rows().at(0)->OnPurchaseRow();
    SettleScreens();
    TapObject("Spend");
    Settle();
    SettleScreens();
    card->m_synergyLevel = level;
    EXPECT_EQ(TopScreen(), "MessageDialog");
    EXPECT_TRUE(TakeLogged("synergy_level_unlocked").empty());
    // Cash is compared with the amount read before the attempt, so this also fails if the client
    // took the price and did not give it back.
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::cash), cash);
}

TEST_F(SynergyGrid, AWholeRowAsksForTheCardsOfAllItsColumns) {
    Rows().at(0)->OpenSynergyModal();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "SynergyPlayerListScreen");
    // The first row's three columns need 2, 3 and 4 cards, so the whole row asks for 9. Opened
    // from its first column, the same list asks for 2.
    EXPECT_EQ(ShownOnList("player_count_required"), Value(2 + 3 + 4));
    PressBack();
    ASSERT_EQ(TopScreen(), "BrimPlayerCardDialog");

    Rows().at(0)->GetComponentsInChildren<SynergyItem>().at(0)->OpenSynergyModal();
    SettleScreens();
    EXPECT_EQ(ShownOnList("player_count_required"), Value(2));
}

/// The dialogs' payload, as the synergy views move it.
class CardDialogPayload : public CardDetail {
protected:
    // The members are set in this order, after the base class has started the game: the roster is
    // loaded by then, and the payload can take root.
    Ref<BrimPlayerItem> root = Owned(0), first = Owned(1), second = Owned(2);
    Ref<BrimPlayerCardDialogStateData> payload = Make<BrimPlayerCardDialogStateData>(root, true, eTab::Lore);
};

TEST_F(CardDialogPayload, GoingBackFromASecondChildReturnsToTheFirst) {
    EXPECT_TRUE(payload->InInventory);
    // The children stack up on the root, so going back drops the second and shows the first, not
    // the root. Moving to a child aims at the Stats tab, and going back aims at Synergy, where the
    // player came from.
    payload->SetSynergyChildItem(first);
    payload->SetSynergyChildItem(second);
    EXPECT_EQ(payload->PlayerItem(), second);
    EXPECT_EQ(payload->TargetTab, eTab::Stats);
    payload->SetBackToSynergyParent();
    EXPECT_EQ(payload->PlayerItem(), first);
    EXPECT_EQ(payload->TargetTab, eTab::Synergy);
}

TEST_F(CardDialogPayload, BackWithoutAChildChangesNothing) {
    // With no child to leave, the call must not even move the tab to Synergy: it stays at Lore, as
    // the payload was made.
    payload->SetBackToSynergyParent();
    EXPECT_EQ(payload->PlayerItem(), root);
    EXPECT_EQ(payload->TargetTab, eTab::Lore);
}

TEST_F(CardDialogPayload, SynergyPositionsFollowTheChild) {
    int row = 0, column = 0;
    payload->SetSynergyIndices(2, -1);
    payload->GetSynergyIndices(row, column);
    EXPECT_EQ(std::pair(row, column), std::pair(2, -1));

    // From here the position belongs to the child: (1, 3) is stored for it while the root keeps
    // (2, -1). Going back brings the root's pair out again unchanged.
    payload->SetSynergyChildItem(first);
    payload->SetSynergyIndices(1, 3);
    payload->GetSynergyIndices(row, column);
    EXPECT_EQ(std::pair(row, column), std::pair(1, 3));
    payload->SetBackToSynergyParent();
    payload->GetSynergyIndices(row, column);
    EXPECT_EQ(std::pair(row, column), std::pair(2, -1));
}

TEST_F(CardDialogPayload, OnlyASingleBlueprintIsLookedForInTheInventory) {
    const Dictionary blueprint =
        BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_star_rare_bp")->Data.Copy();
    blueprint.Set("id", "bp-1");
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setBlueprintItem",
                                                                              Json::Write(blueprint), nullptr);
    const Ref<BrimBlueprintItem> owned = PlayerData::GetBlueprints()->FindItem("bp-1");
    ASSERT_TRUE(owned);
    EXPECT_TRUE(Make<BrimPlayerCardDialogStateData>(owned, true, eTab::Stats)->InInventory);
    // The list holds the very blueprint that was just found in the inventory, so the different
    // answer comes from how it is passed. BlueprintItem() still returns it.
    const auto list =
        Make<BrimPlayerCardDialogStateData>(BrimPlayerCardDialogStateData::Blueprints{owned}, true, eTab::Stats);
    EXPECT_FALSE(list->InInventory);
    EXPECT_EQ(list->BlueprintItem(), owned);
}

}  // namespace
}  // namespace Tests
