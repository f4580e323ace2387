/*
 * Checks how queued cards reach their thumbnails: Add only stores an entry, and stepping a frame
 * works off as many as the queue's mode allows. InitQueue builds a canvas with a queue, four
 * thumbnails and a clearer, and its helpers pair each thumbnail with the card at the same index.
 * The tests cover the modes, repeated entries for one thumbnail, removal by card, and waiting
 * while a layer moves out, for which HeldTransition keeps that layer on its way.
 */
#include "game/ui/cards/CardWidgetInitQueue.h"

#include "engine/core/Type.h"
#include "framework/frontend/screens/FELayer.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Brim {
namespace {

using namespace Engine;
using eMode = CardWidgetInitQueue::eMode;
using KW::Frontend::FELayer;

/// Keeps its layer on the way out for as long as it is held.
class HeldTransition final : public KW::Frontend::FELayerTransition {
public:
    void StartTransitionIn() override {}
    void StartTransitionOut() override {}
    bool UpdateTransitionIn(float) override { return false; }
    // True means the move out is not done yet, so the layer stays in TRANSITIONING_OUT, while the
    // way in reports itself done at its first update.
    bool UpdateTransitionOut(float) override { return held; }

    bool held = true;
};
ENGINE_REGISTER(HeldTransition);

/// A queue beside four thumbnails, and four cards to show on them.
struct InitQueue : Tests::ClientTest {
    InitQueue() {
        const auto root = Tests::InstantiateXml(
            "<Canvas><CardWidgetInitQueue processesPerFrame='2'/>"
            "<PlayerThumb/><PlayerThumb/><PlayerThumb/><PlayerThumb/>"
            "<Box name='Grid'><ClearInvisibleItemsFromCardWidgetQueue queue='..'/></Box></Canvas>");
        queue = root->GetComponent<CardWidgetInitQueue>();
        clearer = root->GetComponentInChildren<ClearInvisibleItemsFromCardWidgetQueue>();
        widgets = root->GetComponentsInChildren<PlayerCardWidget>();
        // One card for each thumbnail in the XML: QueueAll and Shown index both lists together, so
        // a thumbnail without a card would read past the end of cards.
        for (const char* id : {"anvils_qb_0", "anvils_rb_0", "anvils_wr_0", "anvils_te_0"})
            cards.push_back(BrimPlayerDefinitionLibrary::Instance()->GetDefinition(id));
    }

    void QueueAll() const {
        for (size_t i = 0; i < widgets.size(); ++i) queue->Add(widgets[i], cards[i]);
    }
    int Shown() const {
        int shown = 0;
        for (size_t i = 0; i < widgets.size(); ++i) shown += widgets[i]->DefId() == cards[i]->m_defId ? 1 : 0;
        return shown;
    }

    Handle<CardWidgetInitQueue> queue;
    Handle<ClearInvisibleItemsFromCardWidgetQueue> clearer;
    std::vector<Handle<PlayerCardWidget>> widgets;
    std::vector<Ref<BrimItem>> cards;
};

TEST_F(InitQueue, EachModeWorksOffItsShareAtTheEndOfTheFrame) {
    struct Case {
        eMode mode;
        std::vector<int> shownAfterEachFrame;  ///< The last widget shows its card from the start.
        eMode modeAfter;
    };
    for (const Case& c : {Case{eMode::Auto, {4}, eMode::Auto}, Case{eMode::AlwaysQueue, {3, 4}, eMode::AlwaysQueue},
                          Case{eMode::QueueInitial, {3, 4}, eMode::Auto}}) {
        // Each case starts with the fourth card on all four widgets, which makes Shown 1 and wipes
        // out what the case before left.
        for (const auto& widget : widgets) widget->Init(cards.back());
        queue->SetMode(c.mode);
        QueueAll();
        EXPECT_EQ(Shown(), 1) << EnumName(c.mode);
        // With two entries a frame, AlwaysQueue sets up widgets 0 and 1 first, giving 3 with the
        // last one that matched already, and then 2 and 3, giving 4. Auto gets through all four in
        // one frame.
        for (const int shown : c.shownAfterEachFrame) {
            Step();
            EXPECT_EQ(Shown(), shown) << EnumName(c.mode);
        }
        EXPECT_EQ(queue->Count(), 0) << EnumName(c.mode);
        // QueueInitial spreads out only the first batch: once that is worked off, the mode has
        // turned into Auto.
        EXPECT_EQ(queue->Mode(), c.modeAfter) << EnumName(c.mode);
    }
}

TEST_F(InitQueue, TheLastSetUpOfAWidgetWins) {
    queue->Add(widgets[0], cards[1]);
    queue->Add(widgets[0], cards[2]);
    Step();
    EXPECT_EQ(widgets[0]->DefId(), cards[2]->m_defId);
}

TEST_F(InitQueue, RemovingACardDropsEveryEntryOfThatVeryCard) {
    queue->SetMode(eMode::AlwaysQueue);
    queue->Add(widgets[0], cards[0]);
    queue->Add(widgets[1], cards[0]);
    queue->Add(widgets[2], cards[1]);
    queue->Add(widgets[3], nullptr);
    // A copy of the same definition is another card.
    queue->Remove(cards[0]->Clone());
    EXPECT_EQ(queue->Count(), 4);
    queue->Remove(cards[0]);
    EXPECT_EQ(queue->Count(), 2);

    // The text holds no card, yet the count falls from 2 to 1: the entry added with a null card
    // goes and that of cards[1] stays.
    clearer->OnItemInvisible({}, Value("not a card"));
    EXPECT_EQ(queue->Count(), 1);
}

TEST_F(InitQueue, SetUpsWaitWhileTheScreensLayerMovesOut) {
    // The flow of the screen, which the cards' pips read, may end before its layer has gone.
    const auto root = Tests::InstantiateXml(
        "<Canvas name='LeavingLayer'><FECanvasLayer/><HeldTransition/><CardWidgetInitQueue mode='AlwaysQueue'/>"
        "<PlayerThumb/></Canvas>");
    const auto layer = root->GetComponent<FELayer>();
    const auto leaving = root->GetComponent<CardWidgetInitQueue>();
    const auto widget = root->GetComponentInChildren<PlayerCardWidget>(true);
    Step();
    layer->TransitionIn();
    ASSERT_TRUE(StepUntil([&] { return layer->State() == FELayer::eState::IN; }));
    layer->TransitionOut();
    Step();
    ASSERT_EQ(layer->State(), FELayer::eState::TRANSITIONING_OUT);
    leaving->Add(widget, cards[0]);
    // Three frames would be ample for a single entry, so a count still at 1 shows that the layer
    // holds it back.
    Step(3);
    EXPECT_EQ(leaving->Count(), 1);

    // Brought back, the screen shows the card after all.
    layer->TransitionIn();
    ASSERT_TRUE(StepUntil([&] { return layer->State() == FELayer::eState::IN; }));
    Step();
    EXPECT_EQ(leaving->Count(), 0);
    EXPECT_EQ(widget->DefId(), cards[0]->m_defId);
    root->Destroy();
}

}  // namespace
}  // namespace Brim
