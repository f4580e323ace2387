/*
 * Tests how card widgets borrow layouts from a shared pool, fill them for a card, and for animated
 * cards pass them on to an off-screen renderer whose picture takes their place. A widget holds a
 * layout only while it is active; switching it off gives the layout back, and parts of that return
 * wait for later frames, which is why many checks need a step first. The pool and the render
 * manager are single instances shared by all widgets of a test, so what one widget gives back, the
 * next may receive. Much of the checking is therefore that a reused layout shows no trace of its
 * last holder.
 */
#include "game/ui/cards/PlayerCardWidget.h"

#include <map>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/ui/cards/CardLayoutWidgets.h"
#include "game/ui/cards/PlayerCardInfoPip.h"
#include "game/ui/cards/PlayerCardLayout.h"
#include "game/ui/cards/PlayerCardPoolManager.h"
#include "game/ui/cards/PlayerCardRenderManager.h"
#include "game/ui/modes/matchup/PlayerCarouselWidget.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Brim {
namespace {

using namespace Engine;

struct CardWidget : Tests::ClientTest {
    // Finds the widget anywhere below the canvas, so the element may be a card itself or a box
    // that has one inside. The canvas stays in the scene after the call; the caller gets only a
    // handle to the widget.
    static Handle<PlayerCardWidget> Widget(const std::string& element) {
        return Tests::InstantiateXml("<Canvas>" + element + "</Canvas>")->GetComponentInChildren<PlayerCardWidget>();
    }
    // Hands out the library's own definition, so a test that wants to change a card's fields
    // clones it first.
    static Ref<BrimItem> Definition(const std::string& id) {
        return BrimPlayerDefinitionLibrary::Instance()->GetDefinition(id);
    }
    // Joins the texts of the active parts only, each closed with a bar. The bar lets a search pin
    // the end of a text: "85|" is not found in "850|".
    static std::string Shown(const Handle<PlayerCardWidget>& widget) {
        std::string shown;
        for (const Handle<Text>& text : widget->GetComponentsInChildren<Text>()) shown += text->PlainText() + "|";
        return shown;
    }
};

TEST_F(CardWidget, ShowsEveryKindOfCardInBothSizes) {
    const auto cards = BrimPlayerDefinitionLibrary::Instance()->GetDefinitions([](const BrimItem& card) {
        return card.m_defId.starts_with("anvils_star") || card.m_defId.starts_with("anvils_prime") ||
               card.m_defId == "anvils_qb_0" || card.m_defId == "shadow_qb" || card.m_defId == "draft_pick_rare";
    });
    // Guards the filter above: if the ids in the game data changed, the loops would otherwise pass
    // with next to nothing to check.
    ASSERT_GT(cards.size(), 10u);
    // Each widget goes through all the cards in turn, so every card but the first is built on a
    // widget that has just shown another one.
    for (const auto& widget : {Widget("<PlayerCard showInfoPip='true'/>"), Widget("<PlayerThumb/>")}) {
        for (const Ref<BrimItem>& card : cards) {
            widget->Init(card);
            Step();
            EXPECT_THAT(Shown(widget), testing::HasSubstr(std::to_string(card->TotalPower) + "|")) << card->m_defId;
        }
    }
}

TEST_F(CardWidget, ThePadlockShowsOnlyOnALockedCard) {
    for (const auto& widget : {Widget("<PlayerCard/>"), Widget("<PlayerThumb/>")}) {
        for (const bool isNat : {false, true}) {
            for (const auto& [locked, lockedByPlayer] : {std::pair{false, false}, {true, false}, {false, true}}) {
                // The flags are set on a clone, as the definition is shared and would stay locked
                // for whoever asks for it next.
                const Ref<BrimItem> card = Definition("anvils_qb_0")->Clone();
                card->m_isNAT = isNat;
                card->m_locked = locked;
                card->m_lockedByPlayer = lockedByPlayer;
                widget->Init(card);
                Step();
                // The search takes in inactive parts, because the padlock is there but hidden on
                // an unlocked card. Asserting that it was found keeps a renamed part from passing
                // as a hidden one.
                Handle<SceneObject> padlock;
                for (const Handle<Transform>& part : widget->GetComponentsInChildren<Transform>(true))
                    if (part->GetSceneObject()->Name() == "Padlock") padlock = part->GetSceneObject();
                ASSERT_TRUE(padlock);
                // Either kind of lock is enough to show it, and the NAT flag must make no
                // difference.
                EXPECT_EQ(padlock->ActiveInHierarchy(), locked || lockedByPlayer) << isNat << locked << lockedByPlayer;
            }
        }
    }
}

TEST_F(CardWidget, TheFirstBuildClearsAwayTheTemplatesStandInCardButKeepsWhatTheScreenPutInside) {
    // The first inner box carries a card layout and stands for the template's sample card; the
    // second has only an image and a button, as a screen might add. Only the first may go.
    const auto widget = Widget(R"(<Box size="230 320"><PlayerCardWidget/>
        <Box name="StandIn"><PlayerCardLayout/><UIDataDictionary/></Box>
        <Box name="Open"><Image color="clear"/><Engine.Button/></Box></Box>)");
    const auto named = [&](const std::string& name) {
        // Searches anew on every call, so it sees what was removed since the last one.
        return KW::SceneObjectUtils::FindChildTransform(widget->GetTransform(), name, true);
    };
    ASSERT_TRUE(named("StandIn"));
    // The second card checks that a later build also leaves the screen's own box alone.
    for (const char* card : {"anvils_qb_0", "shadow_qb"}) {
        widget->Init(Definition(card));
        Step();
        EXPECT_FALSE(named("StandIn")) << card;
        EXPECT_TRUE(named("Open")) << card;
        ASSERT_TRUE(widget->Layout()) << card;
        EXPECT_EQ(widget->Layout()->GetTransform()->Parent(), widget->GetTransform()) << card;
    }
}

TEST_F(CardWidget, HoldsALayoutOnlyWhileActiveAndLeavesNoPreviewOnIt) {
    const auto first = Widget("<PlayerCard showInfoPip='true'/>");
    // The second argument asks for the card to be marked as new, which the pip shows straight away
    // on an active widget.
    first->Init(Definition("anvils_qb_0"), true);
    EXPECT_EQ(first->InfoPip()->State(), PlayerCardInfoPip::eInfoPipState::New);
    first->ShowUpgrade(7, 1, true);
    EXPECT_THAT(Shown(first), testing::HasSubstr("+7"));
    const Handle<PlayerCardLayout> layout = first->GetComponentInChildren<PlayerCardLayout>();
    // Switching the widget off gives its layout to the pool with the "+7" preview still written on
    // it.
    first->GetSceneObject()->SetActive(false);

    const auto second = Widget("<PlayerCard/>");
    second->Init(Definition("anvils_wr_0"));
    // Being the very same layout is what makes the next check worth something; a new one would
    // have no preview to lose.
    EXPECT_TRUE(second->GetComponentInChildren<PlayerCardLayout>() == layout);
    EXPECT_THAT(Shown(second), testing::Not(testing::HasSubstr("+7")));

    // The second widget still holds the old layout, so the first must get another one and fill it
    // with its own card again, with no new call to Init.
    first->GetSceneObject()->SetActive(true);
    EXPECT_THAT(Shown(first), testing::HasSubstr(Definition("anvils_qb_0")->m_secondName));

    first->GetSceneObject()->SetActive(false);
    // Here Init comes while the widget is off. Once it is switched on, its pip does not show the
    // new mark, unlike the same call on an active widget above.
    first->Init(Definition("anvils_qb_0"), true);
    first->GetSceneObject()->SetActive(true);
    EXPECT_NE(first->InfoPip()->State(), PlayerCardInfoPip::eInfoPipState::New);
}

TEST_F(CardWidget, ACardBuiltAgainOnALayoutThatShowedAnotherShowsWhatAFreshOneDoes) {
    // Everything that a card's layout shows: which parts are on, their texts and their colours.
    const auto look = [](const Handle<PlayerCardWidget>& widget) {
        // Takes in hidden parts too and writes "+" or "-" for each, so a part wrongly left on or
        // off changes the string even when it has no text or colour.
        std::string seen;
        for (const Handle<Transform>& part : widget->GetComponentsInChildren<Transform>(true)) {
            const SceneObject& object = *part->GetSceneObject();
            seen += object.Name() + (object.ActiveInHierarchy() ? "+" : "-");
            if (const auto text = object.GetComponent<Text>()) seen += text->PlainText();
            if (const auto graphic = object.GetComponent<Graphic>()) {
                const Color color = graphic->GetColor();
                seen += fmt::format("{} {} {} {}", color.r, color.g, color.b, color.a);
            }
            seen += "|";
        }
        return seen;
    };
    const Ref<BrimItem> locked = Definition("anvils_wr_0")->Clone();
    locked->m_locked = true;
    const Ref<BrimItem> nat = Definition("anvils_qb_0")->Clone();
    nat->m_isNAT = true;
    // The plain card comes again at the end, right after its NAT clone, to show that the marks of
    // the special cards are taken off and not only put on.
    const std::vector<Ref<BrimItem>> cards{Definition("anvils_qb_0"), Definition("anvils_wr_0"), locked, nat,
                                           Definition("anvils_qb_0")};
    // Each on a layout of its own, made for it.
    std::vector<std::string> fresh;
    for (const Ref<BrimItem>& card : cards) {
        // These widgets stay active after the loop, so none of them gives its layout back and each
        // has to get one of its own.
        const auto widget = Widget("<PlayerCard/>");
        widget->Init(card);
        Step();
        fresh.push_back(look(widget));
    }

    const auto shown = Widget("<PlayerCard/>");
    for (int i = 0; i < std::ssize(cards); ++i) {
        SCOPED_TRACE(cards[i]->m_defId);
        shown->Init(cards[i]);  // While shown, on the layout that it holds where it can.
        Step();
        EXPECT_EQ(look(shown), fresh[i]);

        // While it is away, another card shows on the layout that it gave back, which it takes again.
        const Handle<PlayerCardLayout> layout = shown->GetComponentInChildren<PlayerCardLayout>();
        shown->GetSceneObject()->SetActive(false);
        const auto other = Widget("<PlayerCard/>");
        // Uses the next card in the list, and the first one after the last.
        other->Init(cards[(i + 1) % cards.size()]);
        // The other widget has to let go before the first comes back, or the first would be given
        // a different layout.
        other->GetSceneObject()->SetActive(false);
        shown->GetSceneObject()->SetActive(true);
        Step();
        // Confirms that the layout did make the round trip through the other card, without which
        // the comparison below would prove little.
        EXPECT_TRUE(shown->GetComponentInChildren<PlayerCardLayout>() == layout);
        EXPECT_EQ(look(shown), fresh[i]);
    }
}

TEST_F(CardWidget, TierPipsShowTheTierAndTheOneAboutToBeReached) {
    const auto notches =
        Tests::InstantiateXml("<Canvas><Box><PlayerCardTierNotches/>"
                              "<CardTierPip/><CardTierPip/><CardTierPip/><CardTierPip/></Box></Canvas>")
            ->GetComponentInChildren<PlayerCardTierNotches>();
    // Writes one character for each pip: the first letter of its state, or "-" when the pip itself
    // is switched off.
    const auto shown = [&] {
        std::string pips;
        for (const auto& pip : notches->GetComponentsInChildren<KW::Frontend::SimpleStateMachine>(true))
            pips += pip->GetSceneObject()->ActiveSelf() ? pip->State().substr(0, 1) : "-";
        return pips;
    };
    struct Case {
        int tier, numTiers;
        bool isTierUp;
        std::string shown, upgrading, played;
    };
    // A card with numTiers tiers uses numTiers + 1 pips, and tier + 1 of them are lit. Tier 0 of 2
    // gives "AEE-" on the four pips here. Showing an upgrade turns the next pip to "U" and playing
    // it lights that pip, but only where isTierUp is true; the middle case stays as it was
    // throughout.
    for (const Case& c : {Case{0, 2, true, "AEE-", "AUE-", "AAE-"}, Case{1, 3, false, "AAEE", "AAEE", "AAEE"},
                          Case{2, 3, true, "AAAE", "AAAU", "AAAA"}}) {
        notches->Init(c.tier, c.isTierUp, c.numTiers);
        EXPECT_EQ(shown(), c.shown) << c.tier;
        notches->ShowUpgrade(c.isTierUp);
        EXPECT_EQ(shown(), c.upgrading) << c.tier;
        notches->PlayUpgrade();
        EXPECT_EQ(shown(), c.played) << c.tier;
    }

    // Four tiers need five pips and the box has four, so one error is logged. The pips were all
    // lit by the last case, so this also shows that Init sets them back.
    notches->Init(0, false, 4);
    EXPECT_EQ(TakeErrors("Not enough pips to show 5 tiers for Unknown"), 1);
    EXPECT_EQ(shown(), "AEE-") << "The last pip stays hidden";
}

TEST_F(CardWidget, ThePoolReusesLayoutsByPathAndKeepsOnlyTheNewestIdleOnes) {
    PlayerCardPoolManager& pool = *PlayerCardPoolManager::Instance();
    const Handle<Transform> parent = Widget("<PlayerCard/>")->GetTransform();
    std::vector<Handle<SceneObject>> taken;
    // All are held at the same time, so the pool cannot hand one out twice and has to make 25.
    for (int i = 0; i < 25; ++i) taken.push_back(pool.FindOrInstantiate("CardLayouts/standard", parent, false));
    const Handle<SceneObject> other = pool.FindOrInstantiate("CardLayouts/standard_thumb", parent, false);
    // Destroys an instance that is still out, as a closing screen might, and drops it from the
    // list so that it is never returned. That leaves 24 of this path.
    taken.back()->Destroy();
    Step();
    taken.pop_back();
    // Given back before the rest, which makes it the oldest idle one.
    pool.ReturnToPool(other, false);
    for (const auto& instance : taken) pool.ReturnToPool(instance, false);
    Step();

    EXPECT_FALSE(other) << "The oldest idle instance goes first, whatever its path";
    // With the thumb there are 25 idle instances. The thumb and the first four of these go, which
    // leaves 20.
    EXPECT_EQ(std::ranges::count_if(taken, [](const auto& instance) { return !instance; }), 4);
    // Among idle instances of one path the one returned first is handed out first, and the first
    // four are gone.
    EXPECT_TRUE(pool.FindOrInstantiate("CardLayouts/standard", parent, false) == taken[4]);

    // What its last holder did to it is undone, so that it stands as a fresh one would.
    const Handle<SceneObject> thumb = pool.FindOrInstantiate("CardLayouts/standard_thumb", parent, false);
    const Handle<Transform> moved = thumb->GetTransform();
    moved->SetLocalPosition({40, -12, 3});
    moved->SetLocalRotation(Euler({0, 90, 0}));
    // Place, turn and size are all changed, as each is put back separately and one could be
    // forgotten.
    moved->SetLocalScale(Vector3(0.4f));
    pool.ReturnToPool(thumb, false);
    const Handle<Transform> again = pool.FindOrInstantiate("CardLayouts/standard_thumb", parent, false)->GetTransform();
    // Only the same instance can show that the reset took place; a new one would stand right
    // anyway.
    EXPECT_TRUE(again == moved) << "The only idle one of its path";
    EXPECT_EQ(again->LocalPosition(), Vector3(0));
    EXPECT_EQ(again->LocalScale(), Vector3(1));
    EXPECT_EQ(again->LocalRotation(), NoRotation);
}

TEST_F(CardWidget, AnIdleLayoutLeavesItsLastHolderAfterFramesInWhichNoneCameBack) {
    PlayerCardPoolManager& pool = *PlayerCardPoolManager::Instance();
    const Handle<Transform> holder = Widget("<PlayerCard/>")->GetTransform();
    Handle<SceneObject> card;
    // Covers a layout given back in the same frame in which it was taken, and one given back three
    // frames later.
    for (const int idleFrames : {0, 3}) {
        card = pool.FindOrInstantiate("CardLayouts/standard", holder, false);
        Step(idleFrames);
        pool.ReturnToPool(card, false);
        // Giving a layout back leaves it under its holder at first; the move to the pool follows
        // in the next step. A widget gives it back while it is being switched off, when its
        // children should not be moved.
        EXPECT_TRUE(card->GetTransform()->Parent() == holder) << "not from inside a change";
        Step();
        EXPECT_TRUE(card->GetTransform()->Parent() == pool.GetTransform()) << idleFrames;
    }
    // By now the layout hangs under the pool, so destroying the holder does not take it along.
    holder->GetSceneObject()->Destroy();
    Step();
    EXPECT_TRUE(card) << "an idle layout outlives its last holder";
}

TEST_F(CardWidget, TheCarouselPutsTheFirstPlayerInTheMiddleAndShowsNoMoreThanItsCards) {
    // There are four cards and three sets of key frames, one each for one, two and three places.
    // The x positions differ within a set, so a card's x tells on which key it stands.
    const auto carousel = Tests::InstantiateXml(R"(<Canvas><Box>
        <PlayerCarouselWidget/>
        <PlayerCard/><PlayerCard/><PlayerCard/><PlayerCard/>
        <Box name="KeyFrames_1"><Box at="0 0"/></Box>
        <Box name="KeyFrames_2"><Box at="-10 0"/><Box at="10 0"/></Box>
        <Box name="KeyFrames_3"><Box at="-20 0"/><Box at="-10 0"/><Box at="0 0"/></Box>
      </Box></Canvas>)")
                              ->GetComponentInChildren<PlayerCarouselWidget>();
    std::vector<Ref<BrimPlayerItem>> players;
    for (const auto& card : BrimPlayerDefinitionLibrary::Instance()->GetDefinitions(
             [](const BrimItem& card) { return card.m_defId.starts_with("anvils_"); }))
        if (const auto player = card.As<BrimPlayerItem>(); player && players.size() < 6) players.push_back(player);
    ASSERT_EQ(players.size(), 6u);
    // Lists the visible cards as player@x, sorted by player number so that the order of the cards
    // in the scene does not matter. Numbers start at 1, and a card showing none of the six players
    // would appear as 7.
    const auto standing = [&] {
        std::map<long, int> xByPlayer;
        for (const auto& card : carousel->GetComponentsInChildren<PlayerCardWidget>()) {
            const long player = std::ranges::find(players, card->DefId(), &BrimItem::m_defId) - players.begin() + 1;
            xByPlayer[player] = static_cast<int>(std::lround(card->GetTransform()->LocalPosition().x));
        }
        std::string keys;
        for (const auto& [player, x] : xByPlayer) keys += fmt::format("{}@{} ", player, x);
        return keys;
    };
    // Keys are counted round the group: three players stand on keys 1, 2 and 0, and the first of four or more
    // starts on key 2.
    for (const auto& [count, expected] : std::vector<std::pair<size_t, std::string>>{
             {0, ""}, {1, "1@0 "}, {2, "1@-10 2@10 "}, {3, "1@0 2@-20 3@-10 "}, {6, "1@0 2@-20 3@-20 4@-10 "}}) {
        // Two players use the set for two and stand at -10 and 10, with the other cards hidden.
        // Six players use the set for three, and only the first four get a card, two of them at
        // the same key.
        carousel->Init(std::vector(players.begin(), players.begin() + count));
        Step();
        EXPECT_EQ(standing(), expected) << count;
    }
}

// Adds the render manager to the card fixture, along with ways to get a layout or an animated card
// without naming either by id.
struct CardRenderers : CardWidget {
    static PlayerCardRenderManager& Manager() { return *PlayerCardRenderManager::Instance(); }
    // Includes inactive ones, since a renderer is switched off for as long as it is free.
    static std::vector<Handle<PlayerCardRendered>> Renderers() {
        return Manager().GetComponentsInChildren<PlayerCardRendered>(true);
    }
    /// A full card's layout, standing in a box of the user interface as a card widget would hold it.
    static Handle<SceneObject> Layout() {
        // Each call makes a new box and leaves its layout in use, so two calls never return the
        // same layout. The layout goes into the box, which is the canvas's first child.
        const Handle<Transform> box = Tests::InstantiateXml("<Canvas><Box size='230 320'/></Canvas>")->GetTransform();
        return PlayerCardPoolManager::Instance()->FindOrInstantiate("CardLayouts/standard", box->GetChild(0), false);
    }
    // Picks by rarity from the game data and returns null when no player card is rare enough, so
    // callers check the result before relying on it.
    static Ref<BrimItem> AnimatedCard() {
        const auto cards = BrimPlayerDefinitionLibrary::Instance()->GetDefinitions([](const BrimItem& card) {
            return dynamic_cast<const BrimPlayerItem*>(&card) &&
                   card.m_rarity >= CardParams::Instance()->m_minAnimatedRarity;
        });
        return cards.empty() ? nullptr : cards.front();
    }
};

TEST_F(CardRenderers, StandApartBelowTheInterfaceAndRefuseACardWhenAllAreBusy) {
    const auto renderers = Renderers();
    const auto cameras = Manager().GetComponentsInChildren<Camera>(true);
    ASSERT_GE(renderers.size(), 2u);
    ASSERT_EQ(cameras.size(), renderers.size());
    for (int i = 0; i < std::ssize(renderers); ++i) {
        EXPECT_FALSE(renderers[i]->GetSceneObject()->ActiveSelf()) << i;
        // The renderers are stacked downwards 10000 apart: the first at -10000, the second at
        // -20000.
        EXPECT_EQ(renderers[i]->GetTransform()->LocalPosition(), Vector3(0, -10000.0f * (i + 1), 0)) << i;
        // Cameras in one place would each see every card.
        EXPECT_EQ(cameras[i]->GetTransform()->Position(), renderers[i]->GetTransform()->Position()) << i;
        EXPECT_FALSE(cameras[i]->IsEnabled()) << i;
        ASSERT_TRUE(renderers[i]->Texture()) << i;
        EXPECT_EQ(renderers[i]->Texture()->name, "PlayerCardRenderedTexture");
        EXPECT_EQ(renderers[i]->Texture()->Width(), KW::DeviceSettings::PlayerCardTextureSize());
    }

    std::vector<Handle<PlayerCardRendered>> busy;
    // Each Render call is given a new layout and none is returned in between, so this uses up
    // every renderer.
    for (size_t i = 0; i < renderers.size(); ++i) busy.push_back(Manager().Render(Layout()));
    EXPECT_TRUE(busy == renderers) << "The first free renderer is taken each time";
    EXPECT_TRUE(Manager().GetComponent<Canvas>()->worldCamera == renderers.back()->GetCamera())
        << "The canvas sees through the camera of the renderer that took the last card";
    EXPECT_FALSE(Manager().HasFreeRenderer());
    // With none free the call returns an empty handle and logs one error.
    EXPECT_FALSE(Manager().Render(Layout()));
    EXPECT_EQ(TakeErrors("Failed to find a free card renderer"), 1);

    // Frees one from the middle, so the next call can only succeed by finding that one.
    busy[1]->ReturnToPool();
    EXPECT_TRUE(Manager().HasFreeRenderer());
    EXPECT_TRUE(Manager().Render(Layout()) == busy[1]);

    Manager().ReturnAll();
    for (const auto& renderer : renderers) EXPECT_FALSE(renderer->GetSceneObject()->ActiveSelf());
}

TEST_F(CardRenderers, ShowTheCardsPictureInItsPlaceAndPutTheOldCardBackBeforeTakingANewOne) {
    const Handle<SceneObject> first = Layout(), second = Layout();
    // The owners have to be noted now, because rendering moves a layout away from the box that
    // holds it.
    const Handle<Transform> firstOwner = first->GetTransform()->Parent(),
                            secondOwner = second->GetTransform()->Parent();
    const Handle<PlayerCardRendered> renderer = Manager().Render(first);
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(first->GetTransform()->Parent()->GetComponent<Camera>()) << "The card stands in front of the camera";
    // The layout hangs under the camera, 750 along its z axis and centred in x and y.
    EXPECT_EQ(first->GetTransform()->LocalPosition(), Vector3(0, 0, 750));
    // The picture takes the place that the layout left, so the widget's box shows it where the
    // card would be.
    EXPECT_TRUE(renderer->Image()->GetTransform()->Parent() == firstOwner);
    EXPECT_TRUE(renderer->Image()->GetTexture() == renderer->Texture());

    renderer->ReturnToPool();
    // The return has not been fully carried out when the next card arrives, so the renderer must
    // finish it first. The two checks below see the first card back in its box, at its own
    // position.
    EXPECT_TRUE(Manager().Render(second) == renderer) << "Returned and taken again in the same frame";
    EXPECT_TRUE(first->GetTransform()->Parent() == firstOwner);
    EXPECT_EQ(first->GetTransform()->LocalPosition(), Vector3(0));
    // Gives any return still waiting time to run; if it did, it would pull the second card away
    // from the camera.
    Step(3);
    EXPECT_TRUE(second->GetTransform()->Parent()->GetComponent<Camera>()) << "The old return did not undo the new card";
    EXPECT_TRUE(renderer->Image()->GetTransform()->Parent() == secondOwner);
}

TEST_F(CardRenderers, AnAnimatedCardIsShownThroughARendererWhileItsWidgetIsActive) {
    const Ref<BrimItem> animated = AnimatedCard();
    ASSERT_TRUE(animated);
    // Half a full card's size, so that the picture has to be scaled to stand where the card would.
    const Handle<PlayerCardWidget> widget = Widget("<Box size='115 160'><PlayerCardWidget showAnimated='true'/></Box>");
    widget->Init(animated);
    Step();
    ASSERT_TRUE(widget->IsAnimating());
    const Handle<PlayerCardRendered> renderer = widget->Renderer();
    ASSERT_TRUE(renderer);
    const Handle<RawImage> picture = widget->GetComponentInChildren<RawImage>();
    ASSERT_TRUE(picture && picture == renderer->Image());
    EXPECT_TRUE(picture->GetTexture() == renderer->Texture());
    const auto& image = *picture->GetTransform().As<RectTransform>();
    // The picture may have any size of its own; only its height times its scale has to match the
    // 160 of the box.
    EXPECT_NEAR(image.GetRect().height * image.LocalScale().y, 160, 0.01);
    EXPECT_FALSE(widget->GetComponentInChildren<PlayerCardLayout>()) << "The layout is drawn away from the screen";
    // All texts of the card belong to the layout, which now hangs under the renderer and not under
    // the widget.
    EXPECT_THAT(Shown(widget), testing::IsEmpty());
    EXPECT_TRUE(renderer->Card()->GetComponent<PlayerCardLayout>());

    widget->GetSceneObject()->SetActive(false);
    // The renderer counts as free at once, while its card and picture are put back only in the
    // frames that follow.
    EXPECT_TRUE(Manager().HasFreeRenderer());
    EXPECT_FALSE(renderer->GetSceneObject()->ActiveSelf());
    Step(2);
    EXPECT_FALSE(renderer->Card());
    // When idle, the picture is kept under the renderer itself, out of reach of any screen.
    EXPECT_TRUE(renderer->Image()->GetTransform()->Parent() == renderer->GetTransform());

    widget->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(widget->Renderer()) << "It takes a renderer again when it comes back";
    // At this moment the picture is a child of the widget, so it has to be moved out before the
    // widget's children are destroyed with it.
    widget->GetSceneObject()->Destroy();
    Step(3);
    ASSERT_TRUE(renderer->Image()) << "A closed screen does not take the renderer's picture with it";
    // The renderer must also still work, not merely exist.
    EXPECT_TRUE(Manager().Render(Layout()) == renderer);
}

TEST_F(CardRenderers, ACardStandsInTheMiddleOfAWidgetAnchoredToAnEdgeWhenItsLayoutIsTakenAgain) {
    // Takes the centre of the rectangle in world space, which makes places comparable whatever
    // pivot each part has.
    const auto middle = [](const Handle<Transform>& transform) {
        const auto& rect = *transform.As<RectTransform>();
        return Vector2(transform->TransformPoint(Vector3(rect.GetRect().Center(), 0)));
    };
    const Ref<BrimItem> animated = AnimatedCard();
    ASSERT_TRUE(animated);
    for (const Ref<BrimItem>& card : {Definition("anvils_qb_0"), animated}) {
        // A widget whose pivot is its top edge, as a card placed at the top of its slot has.
        const Handle<PlayerCardWidget> widget = Widget(
            "<Box size='400 600'><Box anchor='top' size='115 160'><PlayerCardWidget showAnimated='true'/></Box></Box>");
        // The first round builds on a layout as it comes; the second builds after the widget has
        // let its layout go and come back, when an old offset could remain.
        for (int round = 0; round < 2; ++round) {
            widget->Init(card);
            Step();
            // What stands in the widget is the renderer's picture for the animated card and the
            // layout itself for the still one.
            const Handle<Transform> shown = widget->Renderer()
                                                ? widget->Renderer()->Image()->GetTransform()
                                                : widget->GetComponentInChildren<PlayerCardLayout>()->GetTransform();
            const Vector2 offset = middle(shown) - middle(widget->GetTransform());
            EXPECT_NEAR(offset.x, 0, 0.5) << card->m_defId << " round " << round;
            EXPECT_NEAR(offset.y, 0, 0.5) << card->m_defId << " round " << round;
            // Let go and built again on the layout that came back to the pool.
            widget->GetSceneObject()->SetActive(false);
            // Two frames let the layout, and for the animated card its picture, get back to where
            // they are kept before the widget asks again.
            Step(2);
            widget->GetSceneObject()->SetActive(true);
        }
    }
}

TEST_F(CardRenderers, AStillCardOrAWidgetThatForbidsAnimationKeepsItsLayout) {
    const auto still = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0");
    // The two cases fail one condition each: the first widget allows animation but its card is a
    // still one, the second has an animated card but does not ask for animation.
    for (const auto& [element, card] :
         {std::pair{"<PlayerCard showAnimated='true'/>", still}, std::pair{"<PlayerCard/>", AnimatedCard()}}) {
        const Handle<PlayerCardWidget> widget = Widget(element);
        widget->Init(card);
        EXPECT_FALSE(widget->IsAnimating()) << element;
        EXPECT_FALSE(widget->Renderer()) << element;
        // Checked with no step in between, so the layout has to be in place as soon as Init
        // returns.
        EXPECT_TRUE(widget->GetComponentInChildren<PlayerCardLayout>()) << element;
    }
}

}  // namespace
}  // namespace Brim
