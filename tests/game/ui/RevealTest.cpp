/*
 * Runs the reveal of bought and rewarded packs through the client's screens, and checks what is
 * shown, granted, logged and left behind. Most tests go one way: a pack and a purchase controller
 * are given to RevealController, the purchase answers, a reveal screen takes over, time is stepped
 * until the cards are out, and they are collected. The controller is a singleton, so Init has to
 * come before each purchase to set the pack and the callback for it. Granting and Held take the
 * place of a real purchase where a test needs chosen rewards or an answer at a chosen moment.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/graph/StateMachine.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/reveal/RevealBallPassScene.h"
#include "game/ui/reveal/RevealBallPassScreen.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/reveal/RevealFootballPackScreen.h"
#include "game/ui/reveal/RevealSafeDropScreen.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/CollectRewardedPacksDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;
using eRevealType = PackData::eRevealType;
using eType = RewardsDefinition::Item::eType;

// Shares the way to the reveal controller and the player's packs, and the steps that carry a
// purchase as far as its first screen.
class RevealTest : public ClientTest {
protected:
    static RevealController& Reveal() { return *RevealController::Instance(); }
    // Needs at least one rewarded pack. Claiming a pack changes which one is at the head of the
    // list, so tests keep the Ref they got here instead of asking again.
    static Ref<RewardedPackData> FirstRewardedPack() { return PlayerData::GetPacksData()->RewardedPacks().at(0); }

    // Settles the screens on both sides of five steps: a screen that is asked for only during
    // those steps is caught by the second call, so TopScreen can be read right after.
    void Wait() {
        Settle();
        SettleScreens();
        Step(5);
        SettleScreens();
    }

    /// Buys with the controller, and returns what the caller's callback heard.
    std::optional<bool> Buy(const Ref<IPurchaseRewardsController>& controller, const Ref<PackData>& pack) {
        // Stays empty when the callback is not called, which lets a test tell silence from
        // failure: true is a success, false a failure, nullopt no answer.
        std::optional<bool> heard;
        // The lambda refers to a local variable, so the answer has to come before Wait returns. A
        // purchase that is answered later needs a variable of its own that is still alive then, as
        // the restart test has.
        Reveal().Init(controller, pack, {&m_owner, [&heard](bool success) { heard = success; }});
        Reveal().Purchase(false, false, "");
        Wait();
        return heard;
    }

    /// Whether the music sits in the muffled group that keeps it behind a scene's own sounds.
    static bool IsMusicPassive() {
        // Compares objects, not names: it holds when the group that the music source plays into is
        // the one that Load gives for this path.
        return KW::Audio::MusicManager::Instance()->MusicSource()->outputGroup ==
               Assets::Load<AudioMixerGroup>("Audio/Mixer/PassiveMusic");
    }

    // Goes with callbacks as their owner. As a member of the fixture it lasts until the test is
    // over, so it is still there for an answer that comes after a restart.
    Object m_owner;
};

/// A purchase that brings what it is told to.
struct Granting : Object, IPurchaseRewardsController {
    explicit Granting(RewardsDefinition rewards) : rewards(std::move(rewards)) {}
    void Purchase(const SuccessCallback& onSuccess, const FailCallback&, const std::string&,
                  const CancellationToken&) override {
        // Answers before Purchase returns and has no way to fail, which is why the other callback
        // has no name. Nothing is claimed on the server, so a card named in the rewards must be
        // one that the player already owns, or it is dropped when the rewards are sorted.
        onSuccess(rewards);
    }
    RewardsDefinition rewards;
};

TEST_F(RevealTest, EachKindOfPackOpensWithItsOwnRevealAndASafeDropPackWithNone) {
    // An empty event stands for a type that gets no reveal. Crate, sticker and box share the
    // football event, and the cast value 42 is there to be a type that the controller does not
    // know.
    const std::pair<eRevealType, std::string> cases[] = {{eRevealType::football, "ON_REVEAL_FOOTBALL"},
                                                         {eRevealType::ball_pass, "ON_REVEAL_BALLPASS"},
                                                         {eRevealType::generic, "ON_REVEAL_GENERIC"},
                                                         {eRevealType::crate, "ON_REVEAL_FOOTBALL"},
                                                         {eRevealType::sticker, "ON_REVEAL_FOOTBALL"},
                                                         {eRevealType::box, "ON_REVEAL_FOOTBALL"},
                                                         {eRevealType::safe_drop, ""},
                                                         {static_cast<eRevealType>(42), ""}};
    for (const auto& [type, event] : cases) {
        const auto pack = Make<PackData>();
        pack->m_revealType = type;
        // Init's result has to agree with the event: true for football, false for safe_drop and
        // for 42. The pack is kept even when Init refuses it, as GetPackData shows.
        EXPECT_EQ(Reveal().Init(Make<EmptyPurchaseRewardsController>(RewardsDefinition{}), pack), !event.empty());
        EXPECT_EQ(Reveal().RevealEvent(), event) << EnumName(type);
        EXPECT_EQ(Reveal().GetPackData(), pack);
    }
    // The longer text goes first because it contains the shorter one. Once the safe_drop error is
    // taken, only the error for 42 is left to match, so each call counts 1; the other way round
    // the first call would count 2.
    EXPECT_EQ(TakeErrors("safe_drop not implemented"), 1);
    EXPECT_EQ(TakeErrors("not implemented"), 1);

    const auto ballPass = Make<PackData>();
    ballPass->m_revealType = eRevealType::ball_pass;
    // With the switch on, a ball pass pack takes the football reveal although its own type is
    // unchanged. It is set before Init so that it holds whenever the event is chosen.
    ClientTweakParams::Instance()->m_packRevealTweaks.m_androidPackRevealKillswitch = true;
    Reveal().Init(Make<EmptyPurchaseRewardsController>(RewardsDefinition{}), ballPass);
    EXPECT_EQ(Reveal().RevealEvent(), "ON_REVEAL_FOOTBALL");

    // This overload takes a shop item in place of a pack. It has to clear the ball pass pack of
    // the call before, or the controller would pair a safe drop with a pack that has nothing to do
    // with it.
    Reveal().Init(Make<EmptyPurchaseRewardsController>(RewardsDefinition{}), ShopParams::ItemDefinition{});
    EXPECT_EQ(Reveal().RevealEvent(), "ON_REVEAL_SAFEDROP");
    EXPECT_FALSE(Reveal().GetPackData());
}

TEST_F(RevealTest, RewardsAreSortedIntoRosterCardsAndBlueprintsAndUnknownCardsAreDropped) {
    const Ref<BrimPlayerItem> card = PlayerData::GetRoster()->Items().at(0);
    // One of these four can become a card: cash and the power pass are not cards, and the roster
    // has no "nobody". Players therefore ends with 1 entry, while Reward still holds all 4 as they
    // came.
    const RewardsDefinition rewards{.m_items = {{eType::resource, eResourceType::cash, 10},
                                                {eType::player, eResourceType::NUM, 1, card->m_id},
                                                {eType::player, eResourceType::NUM, 1, "nobody"},
                                                {eType::power_pass, eResourceType::NUM, 1}}};
    Reveal().StoreRewards(rewards);
    ASSERT_EQ(Reveal().Players().size(), 1U);
    EXPECT_EQ(Reveal().Players()[0], card);
    EXPECT_FALSE(Reveal().HasBlueprint());
    EXPECT_FALSE(Reveal().BlueprintItem());
    EXPECT_EQ(Reveal().Reward(), rewards);

    // A second store replaces the players of the first instead of adding to them, so cash alone
    // leaves the list empty.
    Reveal().StoreRewards({.m_items = {{eType::resource, eResourceType::cash, 10}}});
    EXPECT_TRUE(Reveal().Players().empty());
}

TEST_F(RevealTest, ClaimingARewardedPackGivesItsCardsAndMarksTheRevealUntilItEnds) {
    const Ref<RewardedPackData> pack = FirstRewardedPack();
    const int rosterBefore = std::ssize(PlayerData::GetRoster()->Items());

    EXPECT_EQ(Buy(Make<PackPurchaseRewardsController>(pack), pack), true);

    EXPECT_EQ(Reveal().Reward().m_items.size(), 3U);
    // All three rewards are cards, but a blueprint is kept apart from the players: 2 players and a
    // blueprint make 3, just as 3 players do.
    EXPECT_EQ(Reveal().Players().size() + (Reveal().HasBlueprint() ? 1 : 0), 3U);
    // An upper bound and not an exact count, since a blueprint among the three belongs to the
    // player's blueprints and does not lengthen the roster.
    EXPECT_LE(std::ssize(PlayerData::GetRoster()->Items()), rosterBefore + 3);
    for (const Ref<BrimPlayerItem>& card : Reveal().Players())
        EXPECT_TRUE(PlayerData::GetRoster()->FindItem(card->m_id));
    // The claimed pack has left the head of the list and another stands there; at(0) relies on
    // there being one.
    EXPECT_NE(PlayerData::GetPacksData()->RewardedPacks().at(0)->m_id, pack->m_id);
    EXPECT_EQ(TakeLogged("packs_purchase_successful").at(0).At("pack_def_id"), Value("Welcome Pack"));
    // The key is present while a reveal is under way and OnRevealEnd removes it. One that is found
    // later thus tells of a reveal that did not reach its end, which is what LogActiveReveal
    // reports.
    EXPECT_TRUE(KW::PerPlayerPrefs::HasKey(RevealController::ACTIVE_REVEAL_TS_KEY));

    Reveal().OnRevealEnd();
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey(RevealController::ACTIVE_REVEAL_TS_KEY));
}

TEST_F(RevealTest, ABallPassPackRevealsItsFirstCardByItselfTheRestOnRequestAndGoesBackWhenCollected) {
    const Ref<RewardedPackData> pack = FirstRewardedPack();
    // Everything below depends on the first pack being a ball pass, so another type stops the test
    // here and not at a screen name further on.
    ASSERT_EQ(pack->RevealType(), eRevealType::ball_pass);
    Buy(Make<PackPurchaseRewardsController>(pack), pack);
    ASSERT_EQ(TopScreen(), "RevealBallPassScreen");
    EXPECT_FALSE(BusyDialog::IsVisible());
    EXPECT_FALSE(QuickNav::Instance()->IsButtonEnabled()) << "nothing leaves a reveal that is still to be collected";

    const auto screen = Screens().GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen");
    const auto variables = screen->GetComponent<KW::Frontend::UIDataDictionary>();
    // Eight seconds are enough to load the scene and its three cards but not to turn one, so the
    // count is still 0. The six that follow, 14 in all, take it past the first card.
    StepSeconds(8);
    ASSERT_TRUE(screen->SceneController());
    ASSERT_EQ(screen->LoadedCards().size(), 3U);
    EXPECT_EQ(variables->GetInt("revealed_card_count"), 0);
    EXPECT_TRUE(variables->GetBool("allow_reveal_all"));
    StepSeconds(6);
    EXPECT_EQ(variables->GetInt("revealed_card_count"), 1) << "The first card turns over by itself";
    // The cards go in order: slot 0 has turned by itself, slot 1 waits to be asked, and slot 2
    // stays hidden until its turn comes.
    EXPECT_EQ(screen->LoadedCards()[1]->State, PackRevealItemParent::EState::ReadyToReveal);
    EXPECT_EQ(screen->LoadedCards()[2]->State, PackRevealItemParent::EState::Hidden);

    // Turns the two cards that are left, so the count goes from 1 to 3. With nothing more to turn,
    // the offer to reveal all is withdrawn.
    screen->OnRevealAll();
    StepSeconds(3);
    EXPECT_EQ(variables->GetInt("revealed_card_count"), 3);
    EXPECT_TRUE(variables->GetBool("finished"));
    EXPECT_FALSE(variables->GetBool("allow_reveal_all"));
    for (const auto& slot : screen->LoadedCards()) {
        // A slot can hold something other than a player's card, a blueprint for one. The casts
        // then give null and the slot is passed over, since the sale variables checked here belong
        // to player cards.
        const auto item = slot->Item.As<PlayerRevealItem>();
        const auto card = item ? item->PlayerItem.As<BrimPlayerItem>() : nullptr;
        if (!card) continue;
        const auto itemVariables = item->GetComponent<KW::Frontend::UIDataDictionary>();
        EXPECT_TRUE(itemVariables->GetBool("finished"));
        // Of the cards dealt here, base cards alone can be sold. The button is checked as well as
        // the variable, because a binding that did not follow would offer a sale that the variable
        // denies.
        EXPECT_EQ(itemVariables->GetBool("can_be_sold"), card->ItemType() == BrimItem::eItemType::base_card)
            << EnumName(card->ItemType()) << " " << EnumName(TutorialManager::Instance()->CurrentLesson());
        EXPECT_EQ(item->GetTransform()->Find("Row/Sell")->GetSceneObject()->ActiveInHierarchy(),
                  itemVariables->GetBool("can_be_sold"));
    }

    TapObject("Collect");
    Wait();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    EXPECT_TRUE(QuickNav::Instance()->IsButtonEnabled());
    // The scene is loaded apart from the screens, so being back at the hub does not by itself show
    // that it was unloaded.
    EXPECT_FALSE(Scenes::IsLoaded("RevealBallPass"));
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey(RevealController::ACTIVE_REVEAL_TS_KEY));
}

/// A quick sale asks with the card and what it pays, sells it at the answer, and offers no second sale of it.
TEST_F(RevealTest, AQuickSaleAsksWithTheCardAndSellsItOnce) {
    // A card on the bench: one that plays in a lineup is the server's to refuse.
    const auto fielded = PlayerData::GetTeamData()->FindLineup("default")->GetAllPlayerItems();
    // Ends as the last card that fits, since the loop runs on after a match. It must be a base
    // card, no draft pick, and in no place of the default lineup; a place can be empty, so placed
    // is tested before its id is read.
    Ref<BrimPlayerItem> base;
    for (const Ref<BrimPlayerItem>& card : PlayerData::GetRoster()->Items())
        if (card->ItemType() == BrimItem::eItemType::base_card && !card->IsDraftPick &&
            std::ranges::none_of(fielded, [&](const auto& placed) { return placed && placed->m_id == card->m_id; }))
            base = card;
    ASSERT_TRUE(base);
    const auto pack = Make<PackData>();
    pack->m_revealType = eRevealType::ball_pass;
    // The reward names a card that the roster already holds, so the server knows it and can sell
    // it although Granting never asked the server for anything.
    Buy(Make<Granting>(RewardsDefinition{.m_items = {{eType::player, eResourceType::NUM, 1, base->m_id}}}), pack);
    const auto screen = Screens().GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen");
    StepSeconds(8);
    screen->OnRevealAll();
    StepSeconds(3);
    Handle<PlayerRevealItem> item;
    // The pack brought one card, so the slot that offers a sale is that card's. If no sale is
    // offered the handle stays empty and the assertion below stops the test before it is used.
    for (const auto& slot : screen->LoadedCards())
        if (const auto player = slot->Item.As<PlayerRevealItem>();
            player && player->GetComponent<KW::Frontend::UIDataDictionary>()->GetBool("can_be_sold"))
            item = player;
    ASSERT_TRUE(item);
    // Copied before the sale, because the roster is searched by this id when the card itself is no
    // longer in it.
    const std::string cardId = item->PlayerItem->m_id;
    const auto itemVariables = item->GetComponent<KW::Frontend::UIDataDictionary>();

    item->QuickSellPlayer();
    Wait();
    ASSERT_EQ(TopScreen(), "SellConfirmationDialog");
    const auto dialog = Screens().GetComponentOnScreen<KW::Frontend::UIDataDictionary>("SellConfirmationDialog");
    EXPECT_EQ(dialog->GetVariable("players_to_sell").AsList().Count(), 1);
    TapObject("ConfirmSell");
    Wait();
    EXPECT_EQ(TopScreen(), "RevealBallPassScreen");
    EXPECT_FALSE(PlayerData::GetRoster()->FindItem(cardId)) << "the server sold it";
    EXPECT_FALSE(itemVariables->GetBool("can_be_sold"));
    EXPECT_FALSE(item->GetTransform()->Find("Row/Sell")->GetSceneObject()->ActiveInHierarchy());

    // The button is hidden by now, so the method is called directly: it has to refuse by itself,
    // and no second dialog may open.
    item->QuickSellPlayer();
    Wait();
    EXPECT_EQ(TopScreen(), "RevealBallPassScreen") << "a card sold here is not offered for sale again";
}

/// The crowd murmurs while the ball is in flight, over the music muffled behind it, and dies away over its landing
/// rather than stopping dead, as the music comes back.
TEST_F(RevealTest, TheCrowdUnderTheBallInFlightFadesAsItLands) {
    using eAnimationState = RevealBallPassScreen::eAnimationState;
    const Ref<RewardedPackData> pack = FirstRewardedPack();
    Buy(Make<PackPurchaseRewardsController>(pack), pack);
    ASSERT_EQ(TopScreen(), "RevealBallPassScreen");
    const auto screen = Screens().GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen");
    const auto& sounds = *KW::Audio::SoundManager2D::Instance();
    // Waits for both at once, as the state can change a step before the sound is heard. From here
    // on the crowd is known to be playing, which gives the checks at the landing their meaning.
    ASSERT_TRUE(StepUntil(
        [&] { return screen->AnimationState() == eAnimationState::BallPass && sounds.IsPlaying("Reveal_CrowdBed"); }));
    EXPECT_TRUE(IsMusicPassive());
    ASSERT_TRUE(StepUntil([&] { return screen->AnimationState() == eAnimationState::BallLanding; }));
    // Ten steps are enough for the music to leave the muffled group and too few for the crowd to
    // have faded out. The second that follows covers the rest of the fade.
    Step(10);
    EXPECT_FALSE(IsMusicPassive());
    EXPECT_TRUE(sounds.IsPlaying("Reveal_CrowdBed")) << "not cut off as the ball lands";
    StepSeconds(1);
    EXPECT_FALSE(sounds.IsPlaying("Reveal_CrowdBed"));
}

/// The ball pass's scene unloaded under its screen at each stage of the reveal, as a restart of the game does: the
/// screen's routines end rather than reach through the controller that went with it, which is an error logged. Nor is
/// the music left muffled, since the state that muffled it is left as the scene goes.
class BallPassSceneGone : public RevealTest, public testing::WithParamInterface<double> {};

TEST_P(BallPassSceneGone, StopsTheRevealDrivingIt) {
    const Ref<RewardedPackData> pack = FirstRewardedPack();
    Buy(Make<PackPurchaseRewardsController>(pack), pack);
    ASSERT_EQ(TopScreen(), "RevealBallPassScreen");
    const auto screen = Screens().GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen");
    // The parameter is the number of seconds that the reveal runs after the purchase has settled;
    // 0.0 unloads the scene straight away.
    StepSeconds(GetParam());
    // Takes away the scene alone. The screen stays, with its routines still under way and their
    // controller gone.
    Scenes::Unload("RevealBallPass");
    Step();
    EXPECT_FALSE(IsMusicPassive());
    // Gives a routine that missed the loss time to reach for the controller. Only then is
    // OnRevealAll called, which must cope with a scene that is gone even when nothing else is
    // running.
    StepSeconds(12);
    screen->OnRevealAll();
    StepSeconds(5);
}

INSTANTIATE_TEST_SUITE_P(After, BallPassSceneGone, testing::Values(0.0, 0.3, 1.0, 2.0, 3.0, 5.0, 8.0, 10.0, 13.0));

/// A generic pack shows its rewards at once: no card of the scene is dealt over them, since none would be dissolved.
TEST_F(RevealTest, AGenericPackShowsItsRewardsUncoveredAtOnce) {
    const auto pack = Make<PackData>();
    pack->m_revealType = eRevealType::generic;
    Buy(Make<Granting>(RewardsDefinition{.m_items = {{eType::resource, eResourceType::cash, 10}}}), pack);
    ASSERT_EQ(TopScreen(), "RevealBallPassScreen");
    const auto screen = Screens().GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen");
    StepSeconds(8);
    ASSERT_TRUE(screen->SceneController());
    ASSERT_EQ(screen->LoadedCards().size(), 1U);
    // Revealed and finished without a call to OnRevealAll, unlike the cards of a ball pass pack,
    // which wait for it after the first.
    EXPECT_EQ(screen->LoadedCards()[0]->State, PackRevealItemParent::EState::Revealed);
    EXPECT_TRUE(screen->GetComponent<KW::Frontend::UIDataDictionary>()->GetBool("finished"));
    // The scene brings cards of its own under this parent whatever the pack is. A generic pack
    // must leave them inactive, or they would stand in front of the rewards.
    for (const Handle<Transform>& card : screen->SceneController()->CardParent()->Children())
        EXPECT_FALSE(card->GetSceneObject()->ActiveInHierarchy()) << card->GetSceneObject()->Name();
}

/// The crate wears the picture of its pack's skin where the texture manager has one, and its own look elsewhere.
TEST_F(RevealTest, ACrateWearsThePictureOfItsPacksSkin) {
    // Written before the first purchase so that it can be found when the crate is dressed. The
    // file is named after the skin, "gilded" giving gilded_d.png, and none is written for "plain".
    // Its width of 8 is what the test knows it by.
    Tests::WriteAsset("Textures/Packs/Images/gilded_d.png", Bitmap::Filled(8, 4, Pixel(200)).EncodePng());
    for (const std::string skin : {"gilded", "plain"}) {
        SCOPED_TRACE(skin);
        const auto pack = Make<PackData>();
        pack->m_revealType = eRevealType::crate;
        pack->m_revealSkin = skin;
        Buy(Make<Granting>(RewardsDefinition{.m_items = {{eType::resource, eResourceType::cash, 10}}}), pack);
        ASSERT_EQ(TopScreen(), "RevealFootballPackScreen");
        const auto screen = Screens().GetComponentOnScreen<RevealFootballPackScreen>("RevealFootballPackScreen");
        Handle<Renderer> box;
        // The name Box alone could fit another object on the screen, so the parent has to be the
        // Crate as well.
        for (const Handle<Renderer>& renderer : screen->GetComponentsInChildren<Renderer>(true))
            if (renderer->GetSceneObject()->Name() == "Box" &&
                renderer->GetTransform()->Parent()->GetSceneObject()->Name() == "Crate")
                box = renderer;
        ASSERT_TRUE(box);
        StepSeconds(1);
        const Ref<Texture> worn = box->SharedMaterial()->MainTexture();
        // No texture counts as 0. Gilded runs first on purpose: a picture that stayed on the crate
        // after that round would give 8 in the plain round, where 0 is expected.
        EXPECT_EQ(worn ? worn->Width() : 0, skin == "gilded" ? 8 : 0);
        // The screen has to be gone before the next round, whose check of the top screen would
        // otherwise be met by the screen of this one.
        screen->OnRevealAll();
        screen->OnCollectClicked();
        ASSERT_TRUE(StepUntil([] { return TopScreen() != "RevealFootballPackScreen"; }));
        Wait();
    }
}

TEST_F(RevealTest, FiveRewardsStandWholeInTheRowOnceRevealed) {
    const auto pack = Make<PackData>();
    pack->m_revealType = eRevealType::generic;
    RewardsDefinition rewards;
    // Cash and gems come twice, and each entry still gets a slot of its own: the five rewards make
    // five slots, not three.
    for (const eResourceType type :
         {eResourceType::cash, eResourceType::gems, eResourceType::xp, eResourceType::cash, eResourceType::gems})
        rewards.m_items.push_back({eType::resource, type, 10});
    Buy(Make<Granting>(rewards), pack);
    ASSERT_EQ(TopScreen(), "RevealBallPassScreen");
    const auto screen = Screens().GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen");
    const auto variables = screen->GetComponent<KW::Frontend::UIDataDictionary>();
    ASSERT_TRUE(StepUntil([&] { return variables->GetBool("finished"); }));
    // Lets the row come to rest before its places are measured.
    StepSeconds(1);
    ASSERT_EQ(screen->LoadedCards().size(), 5U);
    // The view and the slots are both measured on the screen, so they can be compared although
    // they have different parents.
    const Rect view = screen->GetComponentInChildren<ScrollView>(true)->ViewRect().ScreenRect(nullptr);
    for (const auto& slot : screen->LoadedCards()) {
        const Rect place = slot->GetComponent<RectTransform>()->ScreenRect(nullptr);
        // Half a unit of slack on each side allows for rounding: with a view that begins at 100, a
        // slot at 99.6 passes and one at 99.4 does not.
        EXPECT_GE(place.x, view.x - 0.5f) << slot->GetSceneObject()->Name();
        EXPECT_LE(place.Max().x, view.Max().x + 0.5f) << slot->GetSceneObject()->Name();
    }
}

TEST_F(RevealTest, ASafeDropPicksTheLargestCrateThatTheAmountReachesAndFallsBackOnCredits) {
    using Size = RevealSafeDropAmountParam::eCrateSize;
    // Fills in the two values that the choice depends on, the least amount and the size, and
    // leaves the model's path empty.
    const auto entry = [](int minimum, Size size) {
        return RevealSafeDropAmountParam{.m_itemModelPath = "", .MinRequired = minimum, .CrateSize = size};
    };
    const auto screen = Screens().GetComponentOnScreen<RevealSafeDropScreen>("RevealSafeDropScreen");
    // Gems have two rows on purpose: the choice has to look through both and not stop at the
    // first. Together they give the steps 1, 100 and 1000. Cash and training_wild have no row, so
    // they show the fallback on credits, with its steps 10 and 700.
    screen->m_revealItemParams = {
        {eResourceType::gems, {entry(1, Size::Small), entry(1000, Size::Large)}},
        {eResourceType::gems, {entry(100, Size::Medium)}},
        {eResourceType::credits, {entry(10, Size::Small), entry(700, Size::Large)}},
    };
    // 500 gems reach 1 and 100 but not 1000, so the crate is Medium; exactly 1000 is enough for
    // Large, and 0 reaches nothing. Cash goes by the credits: 800 passes 700 and gives Large, 50
    // passes only 10 and gives Small. An amount of 5 is below both steps, so nothing is found.
    const std::tuple<eResourceType, int, std::optional<Size>> cases[] = {
        {eResourceType::gems, 500, Size::Medium}, {eResourceType::gems, 1000, Size::Large},
        {eResourceType::gems, 0, std::nullopt},   {eResourceType::cash, 800, Size::Large},
        {eResourceType::cash, 50, Size::Small},   {eResourceType::training_wild, 5, std::nullopt}};
    for (const auto& [type, amount, size] : cases) {
        const auto found = screen->GetRevealItemParam({RewardsDefinition::Item::eType::resource, type, amount});
        // Turns a missing result into nullopt, so finding nothing and finding a size are compared
        // in the same way.
        EXPECT_EQ(found ? std::optional(found->CrateSize) : std::nullopt, size) << EnumName(type) << " " << amount;
    }
}

/// The crate's camera draws only its own layer: what rises out of the crate must stand on it too.
TEST_F(RevealTest, WhatRisesOutOfACrateStandsOnTheLayerThatTheCratesCameraDraws) {
    // The root carries the screen and the crate is its child. GetChild(0) steps down to the crate,
    // whose layer is the one compared at the end.
    const Handle<SceneObject> reveal =
        InstantiateXml(R"(<Object><RevealSafeDropScreen/><Instance of="Reveals/SafeDrop"/></Object>)")
            ->GetTransform()
            ->GetChild(0)
            ->GetSceneObject();
    const Handle<StateMachine> machine = reveal->GetComponentInChildren<StateMachine>(true);
    // Set before START, since the machine needs to know what to bring out of the crate once it
    // runs.
    machine->Variables().Set("ItemPrefab", Value(Assets::Load<SceneObject>("Reveals/SafeDropItems/Cash")));
    machine->SendEvent("START");
    StepSeconds(1.5);
    // Only what hangs below ItemSpot came out of the crate. The crate's own renderers are left
    // out, as they would say nothing about the item.
    std::vector<Handle<Renderer>> risen;
    for (const Handle<Renderer>& renderer : reveal->GetComponentsInChildren<Renderer>(true))
        if (renderer->GetTransform()->IsChildOf(reveal->GetTransform()->Find("Crate/ItemRig/ItemSpot")))
            risen.push_back(renderer);
    // Without this check the loop below would pass when nothing had risen at all.
    ASSERT_FALSE(risen.empty());
    for (const Handle<Renderer>& renderer : risen) EXPECT_EQ(renderer->GetSceneObject()->Layer(), reveal->Layer());
}

TEST_F(RevealTest, TheInvitationToCollectPacksAnswersOnceAndStaysUntilAPlayerWhoIsNewCollects) {
    // The refusal to close that is checked below applies to a player who is still new, so the test
    // is worth nothing with any other.
    ASSERT_FALSE(PlayerData::Instance()->IsPlayerOnboarded());
    std::vector<bool> answers;
    CollectRewardedPacksDialog::Open(FirstRewardedPack(), "",
                                     {&m_owner, [&answers](bool shop) { answers.push_back(shop); }});
    Wait();
    ASSERT_EQ(TopScreen(), "CollectRewardedPacksDialog");
    const auto dialog = Screens().GetComponentOnScreen<CollectRewardedPacksDialog>("CollectRewardedPacksDialog");

    // The dialog stays and the callback hears nothing, so this attempt does not use up the one
    // answer that it may give.
    dialog->OnClose();
    Wait();
    EXPECT_EQ(TopScreen(), "CollectRewardedPacksDialog");
    EXPECT_TRUE(answers.empty());

    dialog->OnCollect();
    Wait();
    EXPECT_EQ(TopScreen(), "ShopScreen");
    // The same dialog is asked again after it has given way to the shop. The repeat is logged as
    // an error and not passed on, so answers still holds a single true.
    dialog->OnCollect();
    EXPECT_EQ(TakeErrors("Callback already called"), 1);
    EXPECT_EQ(answers, std::vector{true});
    const auto steps = TakeLogged("collect_rewarded_packs_dialog");
    ASSERT_EQ(steps.size(), 2U);
    EXPECT_EQ(steps[1].At("action"), Value("on_shop"));
}

TEST_F(RevealTest, AFailedPurchaseSaysWhyClosesTheBusyOverlayAndStartsNoReveal) {
    const Ref<RewardedPackData> pack = FirstRewardedPack();
    // Empties the server's list while the client still holds the pack, so the claim is refused by
    // the server and not stopped beforehand.
    ServerDocument("packs", {{"rewarded", Dictionary{}}});

    // The caller has to hear false. An empty result would mean that it was left waiting.
    EXPECT_EQ(Buy(Make<PackPurchaseRewardsController>(pack), pack), false);

    EXPECT_EQ(TopScreen(), "MessageDialog");
    EXPECT_FALSE(BusyDialog::IsVisible());
    // With no rewards stored and no timestamp set, a later LogActiveReveal has nothing to report
    // for a reveal that never began.
    EXPECT_TRUE(Reveal().Reward().m_items.empty());
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey(RevealController::ACTIVE_REVEAL_TS_KEY));
}

/// A failure that the reveal screen shows is read after the reveal's flow has ended: nothing is left to end.
TEST_F(RevealTest, AFailureReadOnceTheRevealHasEndedSendsNothingToItsFlow) {
    // Football opens RevealFootballPackScreen and generic opens RevealBallPassScreen. Each has its
    // own CancelPackReveal, so both are taken through the same steps.
    for (const eRevealType type : {eRevealType::football, eRevealType::generic}) {
        const auto pack = Make<PackData>();
        pack->m_revealType = type;
        Buy(Make<Granting>(RewardsDefinition{.m_items = {{eType::resource, eResourceType::cash, 10}}}), pack);
        const Handle<KW::Frontend::FEScreen> screen = Screens().GetCurrentScreen();
        ASSERT_TRUE(screen->GetComponent<RevealFootballPackScreen>() || screen->GetComponent<RevealBallPassScreen>())
            << TopScreen();
        if (const auto football = screen->GetComponent<RevealFootballPackScreen>())
            football->CancelPackReveal(eBuyPackStatus::SOLD_OUT, "");
        else
            screen->GetComponent<RevealBallPassScreen>()->CancelPackReveal(eBuyPackStatus::SOLD_OUT, "");
        Wait();
        ASSERT_EQ(TopScreen(), "MessageDialog") << EnumName(type);

        // Ends the flow while the message is still on top. Confirm is tapped only afterwards, when
        // an event sent to that flow would log "Failed to find fsm".
        Flow().SendFlowEvent("ON_FAIL", screen->StackName());
        Wait();
        TapObject("Confirm");
        Wait();
        EXPECT_EQ(TakeErrors("Failed to find fsm"), 0) << EnumName(type);
        EXPECT_EQ(TopScreen(), "GameHUBScreen") << EnumName(type);
    }
}

/// A purchase whose answer comes when the test gives it.
struct Held : Object, IPurchaseRewardsController {
    // Keeps both callbacks and calls neither, leaving the test to choose which one answers and
    // when. The cancellation token is ignored too, so the answer can still be given after the
    // purchase was called off.
    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string&,
                  const CancellationToken&) override {
        succeed = onSuccess;
        fail = onFail;
    }
    SuccessCallback succeed;
    FailCallback fail;
};

/// The answer to a purchase that a restart overtook finds neither the flow that bought nor the screens over it.
TEST_F(RevealTest, AnAnswerThatComesAfterARestartStartsNoRevealAndShowsNothing) {
    // A late success and a late failure take different ways, one towards a reveal and one towards
    // a message, and neither may show anything.
    for (const bool succeeds : {true, false}) {
        const auto pack = Make<PackData>();
        pack->m_revealType = eRevealType::football;
        const auto held = Make<Held>();
        std::optional<bool> heard;
        // Done without Buy, whose variable would be gone by the time the answer comes. This one
        // lives until the end of the round, after the restart.
        Reveal().Init(held, pack, {&m_owner, [&heard](bool success) { heard = success; }});
        Reveal().Purchase(false, true, "Offers");
        Wait();
        // Shows that the purchase has reached the controller and is waiting. Otherwise the restart
        // would overtake nothing.
        ASSERT_TRUE(held->succeed);

        Manager()->RebootPlayer();
        WaitForFrontend();
        Wait();
        // The test's own Ref has kept the controller and its callbacks alive through the restart,
        // so the old purchase can still be answered here.
        if (succeeds)
            held->succeed(RewardsDefinition{.m_items = {{eType::resource, eResourceType::cash, 10}}});
        else
            held->fail(eBuyPackStatus::INVALID, "TEXT_IAP_Failed");
        Wait();
        EXPECT_EQ(TakeErrors("Failed to find fsm"), 0) << succeeds;
        EXPECT_EQ(TopScreen(), "GameHUBScreen") << succeeds;
        EXPECT_FALSE(BusyDialog::IsVisible()) << succeeds;
        // The caller belongs to what the restart ended, so it is told neither true nor false.
        EXPECT_EQ(heard, std::nullopt) << succeeds;
    }
}

TEST_F(RevealTest, AnUnfinishedRevealIsReportedOnceAndOnlyWhileTheTweakAsksForIt) {
    // Sets up what a reveal leaves behind when the game stops before OnRevealEnd.
    KW::PerPlayerPrefs::SetDouble(RevealController::ACTIVE_REVEAL_TS_KEY, 1234.5);
    // With the tweak off nothing is logged, and the timestamp is not used up either: the calls
    // below still find it.
    ClientTweakParams::Instance()->m_loggingTweaks.m_logUnfinishedReveal = false;
    Reveal().LogActiveReveal();
    EXPECT_TRUE(TakeLogged("incomplete_reveal").empty());

    ClientTweakParams::Instance()->m_loggingTweaks.m_logUnfinishedReveal = true;
    // The first call reports the reveal and the second finds nothing more to report, so the two
    // together leave one entry.
    Reveal().LogActiveReveal();
    Reveal().LogActiveReveal();
    const std::vector<Dictionary> logged = TakeLogged("incomplete_reveal");
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_EQ(logged[0].At("reveal_ts"), Value(1234.5));
}

/// A pack that brings a blueprint, or a card that one of the player's blueprints fuses with, points it out once the
/// cards are collected; the way to the blueprint opens its dialog once the reveal has ended, and Close just ends it.
TEST_F(RevealTest, ABlueprintThatArrivesIsPointedOutAfterTheRevealAndLeadsToItsDialog) {
    // The prompt depends on this tweak, so the test stops here if it is off.
    ASSERT_TRUE(ClientTweakParams::Instance()->m_enableBlueprintFusing);
    ASSERT_FALSE(PlayerData::GetBlueprints()->Items().empty()) << "a new player has a blueprint";
    const Ref<BrimBlueprintItem> blueprint = PlayerData::GetBlueprints()->Items().front();
    const Ref<BrimPlayerItem> other = PlayerData::GetRoster()->Items().front();
    // m_baseIds lists the definitions that the blueprint fuses with. The other card must not be
    // among them, or the second round would bring the prompt as well.
    ASSERT_EQ(std::ranges::count(blueprint->m_baseIds, other->m_defId), 0);
    const Ref<RewardedPackData> pack = FirstRewardedPack();
    // Plays a whole reveal of one card, up to what follows Collect. The reward's type is player
    // for a blueprint too, and the id decides what it turns out to be. Granting does not claim the
    // pack, so the same one serves both rounds.
    const auto open = [&](const std::string& cardId) {
        Buy(Make<Granting>(RewardsDefinition{.m_items = {{eType::player, eResourceType::NUM, 1, cardId}}}), pack);
        ASSERT_EQ(TopScreen(), "RevealBallPassScreen");
        StepSeconds(8);
        Screens().GetComponentOnScreen<RevealBallPassScreen>("RevealBallPassScreen")->OnRevealAll();
        StepSeconds(3);
        TapObject("Collect");
        Wait();
    };

    open(blueprint->m_id);
    ASSERT_EQ(TopScreen(), "BlueprintCardConversionDialog");
    const auto variables =
        Screens().GetComponentOnScreen<KW::Frontend::UIDataDictionary>("BlueprintCardConversionDialog");
    EXPECT_EQ(variables->GetString("page_state"), "Received") << "nothing that it fuses with is owned";
    EXPECT_EQ(variables->GetString("fuse_state"), "MissingCard");
    // The way to the blueprint first ends the reveal: by the time its dialog is on top, the scene
    // has been unloaded.
    TapObject("OpenBlueprint");
    Wait();
    ASSERT_EQ(TopScreen(), "BlueprintCardDialog");
    EXPECT_FALSE(Scenes::IsLoaded("RevealBallPass"));
    EXPECT_EQ(Screens()
                  .GetComponentOnScreen<KW::Frontend::UIDataDictionary>("BlueprintCardDialog")
                  ->GetVariable("blueprint_card")
                  .AsRef<BrimBlueprintItem>(),
              blueprint);
    // Back leads to the hub, since the reveal that the dialog was reached from is over.
    PressBack();
    Wait();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");

    // A card that fuses with none of the player's blueprints brings no prompt.
    open(other->m_id);
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

}  // namespace
}  // namespace Tests
