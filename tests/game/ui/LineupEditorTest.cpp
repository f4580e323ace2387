/*
 * Drives the lineup editor inside a running client: opens it through the flow controller with a
 * payload for the main lineup or for an event, edits the lineup, and leaves with the back button.
 * Edits go to the team data's WorkingLineup, while the stored lineup and the server's lineups
 * document are read separately to see what was saved. Events are served first, because an event
 * payload names its event by id and the lineup belonging to it is called event_ plus that id.
 * Dialogs and screen changes take frames, so the tests settle the screens before they look at the
 * top one.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Json.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerTransactionController.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/cards/PlayerCardEventBonusPip.h"
#include "game/ui/cards/PlayerCardInfoPip.h"
#include "game/ui/cards/PlayerCardRequirementsPip.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/FilterPresetOption.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/lineup/TeamWidgets.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class LineupEditor : public ClientTest {
protected:
    // The hub has to be up before a test sends its flow event, since the editor is opened from
    // there. A constructor cannot use the fatal ASSERT macros, which return from the function,
    // hence EXPECT.
    LineupEditor() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    // The payload decides which lineup is edited. The wait comes first because the flow event does
    // not show the screen at once; settling afterwards lets the editor fill its slots and dock
    // before a test reads them.
    void Open(const Ref<EditTeamScreenStateData>& payload) {
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM", payload);
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "EditTeamScreen"; }));
        SettleScreens();
        Settle();
    }
    void OpenMainLineup() { Open(Make<DefaultEditTeamScreenStateData>()); }

    /// An event that runs now, with these keys of its data.
    void ServeEvent(const std::string& id, const Dictionary& keys) {
        // The event started an hour ago and ends in an hour, so it is running for the whole test.
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        const Dictionary data{{"id", id}, {"full_data", true}, {"start_ts", now - 3600}, {"finish_ts", now + 3600}};
        // The given keys go in last, so a test can replace one of the defaults above as well as
        // add to them.
        for (const auto& [key, value] : keys) data.Set(key, value);
        // The event enters as a server command carrying JSON, so it passes through the client's
        // own parsing into the events data.
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setLeagueData", Json::Write(data),
                                                                                  nullptr);
        Step(2);
    }

    // Dereferences what it finds, so it may be called only while the edit team screen is the
    // current one. It looks the editor up anew on each call, so it stays right after the screen
    // was left and opened again.
    static EditTeamScreen& Editor() {
        return *Screens().GetCurrentScreen()->GetComponentInChildren<EditTeamScreen>(true);
    }
    static Value Variable(const char* name) {
        return Editor().GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable(name);
    }
    // Reads the stored main lineup, not the one being edited. An unknown position and an empty one
    // both give an empty string.
    static std::string InMainLineup(const std::string& positionId) {
        const auto* position = Player()->GetTeamData()->FindLineup("default")->FindPositionByID(positionId);
        return position && position->PlayerId ? *position->PlayerId : "";
    }
    // Matches by position id, such as wr_0, and gives an empty handle when no slot has it.
    static Handle<TeamPositionWidget> Slot(const std::string& positionId) {
        for (const auto& slot : Editor().Slots())
            if (slot->RoleId() == positionId) return slot;
        return {};
    }
    /// Carries the card from where it is to the slot, or to nowhere.
    static void Drop(const Ref<EditTeamScreen::Player>& entry, const Handle<TeamPositionWidget>& target) {
        // The drag has to start first: the drop is told only the target and takes the card from
        // the drag.
        Editor().DragStart(entry);
        Editor().DropPlayer(target);
        Editor().DropPlayer({});  // The end of the drag, which finds nothing left to do after an accepted drop.
    }
    /// A quarterback of the roster whom the main lineup does not field.
    static std::string SpareQuarterback() {
        // The last match in roster order is kept. The result is empty when the roster has no
        // second quarterback, so callers assert on it before using it.
        std::string spare;
        for (const auto& card : Player()->GetTeamData()->Roster()->Items())
            if (card->Role == eRole::qb && card->ID() != InMainLineup("qb_0")) spare = card->ID();
        return spare;
    }
    // The counterpart of InMainLineup for the lineup under edit. The two differ as soon as a test
    // moves a card and until the change is saved or undone.
    static std::string InWorking(const std::string& positionId) {
        const auto* position = Player()->GetTeamData()->WorkingLineup->FindPositionByID(positionId);
        return position && position->PlayerId ? *position->PlayerId : "";
    }
    // What the server holds for a position of the main lineup: the card's id, or a value whose
    // text is empty.
    Value ServerPosition(const std::string& positionId) {
        return ServerDocument("lineups").At("default").AsDictionary().Get(positionId);
    }
};

TEST_F(LineupEditor, ClearingASectionEmptiesOnlyItsPositionsAndIsSavedOnLeaving) {
    OpenMainLineup();
    // Makes sure that the quarterback is on the server to begin with, so that finding him there
    // after the save means something.
    ASSERT_FALSE(ServerPosition("qb_0").ToString().empty());
    // The reset acts on the section that is showing, so the section is chosen before it.
    Editor().SetTeamSection(eTeamSection::Defense, true, false);
    Editor().ResetTeam();
    EXPECT_EQ(Editor().GetPowerDeltaOfSection(eTeamSection::Offense), 0);
    // The delta is positive for power that was lost, so an emptied defence stands above 0 while
    // the untouched offence stays at 0.
    EXPECT_GT(Editor().GetPowerDeltaOfSection(eTeamSection::Defense), 0);
    EXPECT_FALSE(Editor().DockPlayers().empty());

    PressBack();
    Settle();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    // The server is read only after leaving, since going back is what saves the main lineup.
    EXPECT_TRUE(ServerPosition("de_0").ToString().empty());
    EXPECT_FALSE(ServerPosition("qb_0").ToString().empty());
    EXPECT_EQ(Player()->GetTeamData()->FindLineup("default")->HasPlayerInSection(eTeamSection::Defense), false);
}

TEST_F(LineupEditor, TheBestTeamFillsTheSectionAgainAndTheDockKeepsOnlyCardsThatFit) {
    OpenMainLineup();
    // The backup's receivers share the offence's role, yet are no part of its best fill.
    std::map<std::string, std::string> others;
    // Taken before the reset, so that it holds the cards which neither the reset nor the refill
    // may touch.
    for (const auto& slot : Editor().Slots())
        if (slot->TeamSection() != eTeamSection::Offense) others[slot->RoleId()] = InWorking(slot->RoleId());
    // Guards the comparison at the end: with wr_3 empty from the start, a fill that wrongly left
    // it alone or skipped it could not be told apart.
    ASSERT_FALSE(others.at("wr_3").empty());
    Editor().ResetTeam();
    for (const auto& entry : Editor().DockPlayers())
        EXPECT_TRUE(HasRole(eRole::Offence, entry->CardRole)) << EnumName(entry->CardRole);
    Editor().AutoSetTeam(false);
    // A delta of 0 means that the refilled section is as strong as it was when the editor opened.
    EXPECT_EQ(Editor().GetPowerDeltaOfSection(eTeamSection::Offense), 0);
    for (const auto& slot : Editor().Slots())
        if (slot->TeamSection() == eTeamSection::Offense) EXPECT_TRUE(slot->Player()) << slot->RoleId();
    for (const auto& [positionId, cardId] : others) EXPECT_EQ(InWorking(positionId), cardId) << positionId;
}

// Held sideways the dock shows one row of cards a page; upright, as many rows as its height takes, each card whole.
TEST_F(LineupEditor, TheDocksPageHoldsAsManyRowsOfCardsAsTheDockIsTallFor) {
    OpenMainLineup();
    Editor().ResetTeam();  // The offence's cards go to the dock, more than a row of them.
    // The screen turns back to its first shape at the end, so a page that grew while upright also
    // has to shrink again.
    for (const auto& [screen, upright] :
         {std::pair{glm::ivec2{1280, 720}, false}, {glm::ivec2{720, 1560}, true}, {glm::ivec2{1280, 720}, false}}) {
        const std::string size = std::to_string(screen.x) + "x" + std::to_string(screen.y);
        Screen::SetSize(screen.x, screen.y);
        Step(3);
        const Handle<SceneObject> dock = SceneObject::Find("DockCards");
        ASSERT_TRUE(dock) << size;
        // The dock is looked up and measured again for each size, as its rectangle changes with
        // the screen.
        const Rect area = dock->GetComponent<RectTransform>()->ScreenRect({});
        // Cards with the same height on the screen form a row. The heights are rounded before they
        // go in, so that fractions of a pixel do not split one row into two.
        std::set<float> rows;
        int shown = 0;
        for (int i = 0; i < dock->GetTransform()->ChildCount(); ++i) {
            const auto card = dock->GetTransform()->GetChild(i).As<RectTransform>();
            if (!card->GetSceneObject()->ActiveSelf()) continue;
            const Rect rect = card->ScreenRect({});
            // Half a pixel of tolerance absorbs rounding in the layout. The bottom, top and right
            // edges are checked.
            EXPECT_TRUE(rect.Min().y >= area.Min().y - 0.5f && rect.Max().y <= area.Max().y + 0.5f &&
                        rect.Max().x <= area.Max().x + 0.5f)
                << size << ": a card stands outside the dock";
            rows.insert(std::round(rect.y));
            ++shown;
        }
        // The dock may hold fewer cards than a page has room for, so the smaller number is
        // expected. With a page size of 6 and 4 cards, 4 are shown.
        EXPECT_EQ(shown, std::min<int>(Editor().PageSize(), Editor().DockPlayers().size())) << size;
        if (upright) {
            EXPECT_GT(rows.size(), 1u) << size;
        } else {
            EXPECT_EQ(rows.size(), 1u) << size;
        }
    }
}

TEST_F(LineupEditor, ADropPlacesSwapsOrBenchesByTheRolesOfCardAndPosition) {
    OpenMainLineup();
    // The entries are taken before the first drop, because a slot's Player changes as cards move.
    const auto first = Slot("wr_0")->Player(), second = Slot("wr_1")->Player(), back = Slot("rb_0")->Player();
    // Compares references, so it finds this very entry and not another one for an equal card.
    const auto inDock = [](const Ref<EditTeamScreen::Player>& entry) {
        return std::ranges::count(Editor().DockPlayers(), entry) > 0;
    };

    // From the dock to a position of another role: nothing changes. Whatever the new squad drew, its dock holds more
    // than quarterbacks.
    const auto& dock = Editor().DockPlayers();
    const auto found = std::ranges::find_if(dock, [](const auto& entry) { return entry->CardRole != eRole::qb; });
    ASSERT_NE(found, dock.end());
    const auto spare = *found;
    Drop(spare, Slot("qb_0"));
    // Has to be checked before the drops that follow, since those are accepted and mark the roster
    // as updated.
    EXPECT_FALSE(Editor().RosterUpdated());
    EXPECT_TRUE(inDock(spare));

    // Between two positions of the same role, the cards swap.
    Drop(first, Slot("wr_1"));
    // The first card was dropped on wr_1, so the second one has to turn up in the place it left.
    EXPECT_EQ(InWorking("wr_0"), second->Card->ID());
    EXPECT_EQ(InWorking("wr_1"), first->Card->ID());

    // To a position of another role, or to nowhere, the card leaves the lineup for the dock.
    Drop(back, Slot("te_0"));
    EXPECT_EQ(InWorking("rb_0"), "");
    EXPECT_TRUE(inDock(back));
    EXPECT_FALSE(Slot("rb_0")->Player());
    // After the swap the first card stands in wr_1, so that is the position which this drop
    // empties.
    Drop(first, {});
    EXPECT_EQ(InWorking("wr_1"), "");
    EXPECT_TRUE(Editor().RosterUpdated());
    // One entry for each card that moved: two for the swap and one for each of the two cards
    // benched. The refused drop at the start logs nothing.
    EXPECT_EQ(TakeLogged("roster_switch_player").size(), 4u);
}

TEST_F(LineupEditor, ALessonOpensTheSectionOfItsCardAndNamesThatCardsPipForPointingAt) {
    OpenMainLineup();
    // Collects the targets anew on each call, because the name is given to a pip only once a
    // lesson has picked its card.
    const auto pipTargets = [] {
        std::vector<Handle<TutorialMaskTarget>> found;
        for (const auto& target : Editor().GetComponentsInChildren<TutorialMaskTarget>())
            if (target->m_name == "synergy_pip") found.push_back(target);
        return found;
    };
    // A card that holds no position changes nothing.
    const auto spare = Editor().DockPlayers().front();
    // The card comes from the dock, so there is no slot to lead to: the editor stays on the
    // offence it opened with and no pip gets the name.
    Editor().SetTeamSectionForTutorial(spare->Card);
    EXPECT_EQ(Editor().CurrentSection(), eTeamSection::Offense);
    EXPECT_TRUE(pipTargets().empty());

    const auto linebacker = Slot("lb_0")->Player();
    ASSERT_TRUE(linebacker);
    // The linebacker stands in the defence while the offence is showing, so the section has to
    // change for the pip to become visible.
    Editor().SetTeamSectionForTutorial(linebacker->Card);
    Settle();
    EXPECT_EQ(Editor().CurrentSection(), eTeamSection::Defense);
    const auto targets = pipTargets();
    // Exactly one target may carry the name, as a second would leave it open which pip the lesson
    // points at.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_TRUE(targets.front()->GetSceneObject()->ActiveInHierarchy());
    // The target must sit within the slot of the card that was asked for, not merely somewhere in
    // the same section.
    EXPECT_EQ(targets.front()->GetComponentInParent<TeamPositionWidget>(true), Slot("lb_0"));
}

// The hand that teaches the drag: it comes up over the one card that may be dragged, glides to the quarterback's slot,
// starts over from the card, and goes once it is stopped.
TEST_F(LineupEditor, TheThumbGlidesFromTheOnlyDraggableCardToTheQuarterbackSlotUntilStopped) {
    OpenMainLineup();
    Editor().ResetTeam();
    // Searches by the entry's role. The reset before it has moved the quarterback into the dock,
    // where the hand is to pick him up.
    const auto quarterback = std::ranges::find(Editor().DockPlayers(), eRole::qb, &EditTeamScreen::Player::CardRole);
    ASSERT_NE(quarterback, Editor().DockPlayers().end());
    // Names the card from which the thumb sets out, so it is set before the animation starts.
    Editor().RestrictDragToPlayer = (*quarterback)->Card;
    Settle();

    const auto middle = [](const Handle<Transform>& transform) {
        // Corners 0 and 2 lie opposite each other, so their mean is the middle of the rectangle.
        const auto corners = transform.As<RectTransform>()->WorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    };
    Handle<Transform> card;
    for (const auto& widget : Editor().GetComponentsInChildren<TeamPlayerWidget>())
        if (widget->Entry() && widget->Entry()->Card == Editor().RestrictDragToPlayer) card = widget->GetTransform();
    ASSERT_TRUE(card);
    // Both ends are measured after settling and before the animation, and then serve as fixed
    // points to compare the thumb with.
    const Vector3 start = middle(card), end = middle(Slot("qb_0")->GetTransform()->Find("Place/Frame"));
    Handle<CanvasGroup> fade;
    for (const auto& group : Editor().GetComponentsInChildren<CanvasGroup>(true))
        if (group->GetName() == "Thumb") fade = group;
    ASSERT_TRUE(fade);
    const Handle<Transform> thumb = fade->GetTransform();
    // Near means within 1, so with the ends more than 100 apart the thumb cannot be near both, and
    // the positions in between are there to be seen.
    ASSERT_GT(Distance(start, end), 100);
    const auto near = [&](Vector3 point) { return Distance(thumb->Position(), point) < 1; };

    Editor().StartThumbAnim();
    // The thumb fades in over the card, so its place is checked once it is almost opaque.
    ASSERT_TRUE(StepUntil([&] { return fade->alpha > 0.99f; }, 2));
    EXPECT_TRUE(thumb->GetSceneObject()->ActiveInHierarchy());
    EXPECT_TRUE(near(start));
    bool between = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition is evaluated while frames pass and remembers whether the thumb was
            // ever seen away from both ends. A jump from the card straight to the slot would leave
            // it false.
            between = between || (!near(start) && !near(end));
            return near(end);
        },
        2));
    EXPECT_TRUE(between);
    // Back at the card without another start call, which shows that the animation repeats by
    // itself.
    ASSERT_TRUE(StepUntil([&] { return near(start); }, 4));

    Editor().StopThumbAnim();
    EXPECT_TRUE(StepUntil([&] { return !thumb->GetSceneObject()->ActiveInHierarchy(); }, 1));
    EXPECT_EQ(fade->alpha, 0);
    // Time goes on after the stop to show that the repeating animation does not bring the thumb
    // back.
    StepSeconds(3);
    EXPECT_FALSE(thumb->GetSceneObject()->ActiveInHierarchy());
}

TEST_F(LineupEditor, ANewEventEntryStartsWithTheMainLineupCardsThatTheEventAllows) {
    // The back is left out of the event's available players below, so the new entry must drop him
    // and keep the quarterback.
    const std::string quarterback = InMainLineup("qb_0"), back = InMainLineup("rb_0");
    const std::string spare = SpareQuarterback();
    ASSERT_FALSE(spare.empty());
    // At least one required player has to be placed, and the quarterback is the only one on that
    // list.
    ServeEvent("cup_1",
               {{"available_players", List{quarterback, spare}},
                {"required_players", List{quarterback}},
                {"definition", Dictionary{{"roster_requirement", Dictionary{{"count", 1}, {"test", "gte"}}}}}});
    Open(Make<EventEditTeamScreenStateData>("cup_1"));

    const auto lineup = Player()->GetTeamData()->WorkingLineup;
    // The entry gets a lineup of its own, so edits made here do not reach the main one.
    ASSERT_EQ(lineup->m_teamId, "event_cup_1");
    EXPECT_TRUE(lineup->HasPlayer(quarterback));
    EXPECT_FALSE(lineup->HasPlayer(back));
    EXPECT_TRUE(Variable("is_event_team").ToBool());
    EXPECT_EQ(Variable("event_button_text").ToString(), "TEXT_EnterEvent");
    EXPECT_TRUE(Variable("is_event_team_valid").ToBool());
    EXPECT_EQ(Variable("current_required_player_count").ToInt(), 1);
    // Only the spare may join, though the section has room for more.
    ASSERT_EQ(Editor().DockPlayers().size(), 1u);

    // The spare takes the required card's place, so the lineup no longer meets the rules.
    Editor().DragStart(Editor().DockPlayers().front());
    // The count of required players falls from 1 to 0, below the 1 that the rule asks for.
    Editor().DropPlayer(Editor().Slots().front());
    EXPECT_FALSE(Variable("is_event_team_valid").ToBool());

    // Leaving an entry that does not exist yet keeps its edits for the next visit, and tells the server nothing.
    PressBack();
    Settle();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    EXPECT_TRUE(ServerDocument("lineups").Get("event_cup_1").IsNull());
    Open(Make<EventEditTeamScreenStateData>("cup_1"));
    // The spare is still in place after the second opening, so the entry was not filled from the
    // main lineup again.
    EXPECT_TRUE(Player()->GetTeamData()->WorkingLineup->HasPlayer(spare));
    EXPECT_FALSE(Variable("is_event_team_valid").ToBool());
}

/// While an event's lineup is prepared, each card that the event requires says whether the lineup has room for it, and
/// each card that would earn a bonus says how many and whether the bonus still has a place for it.
TEST_F(LineupEditor, CardsTellHowTheyStandWithTheEventsRequirementAndBonuses) {
    const std::string quarterback = InMainLineup("qb_0"), back = InMainLineup("rb_0");
    const std::string spare = SpareQuarterback();
    ASSERT_FALSE(spare.empty());
    // Sums a card up in one line: requirement state, bonus state, bonus count, and hidden if the
    // requirement pip is switched off, as in "Green EligibleOpenSpaces 1". A card that no widget
    // shows gives "none".
    const auto pipsOf = [](const std::string& cardId) {
        for (const auto& widget : Editor().GetComponentsInChildren<PlayerCardWidget>()) {
            if (!widget->PlayerItem() || widget->PlayerItem()->ID() != cardId) continue;
            const auto requirement = widget->GetComponentInChildren<PlayerCardRequirementsPip>(true);
            const auto bonus = widget->GetComponentInChildren<PlayerCardEventBonusPip>(true);
            return requirement->GetComponent<KW::Frontend::UIDataDictionary>()->GetString("state") + " " +
                   EnumName(bonus->State()) + " " +
                   std::to_string(bonus->GetComponent<KW::Frontend::UIDataDictionary>()->GetInt("count")) +
                   (requirement->GetSceneObject()->ActiveSelf() ? "" : " hidden");
        }
        return std::string("none");
    };
    // The bonus takes one quarterback. The main lineup's quarterback already fills that place, so
    // he reads EligibleOpenSpaces while the spare reads EligibleAllFull in each case.
    const Dictionary quarterbacksOnly{{"id", "qb"}, {"max_players", 1}, {"filter", R"({"=": ["position", "QB"]})"}};
    struct Case {
        const char* test;
        int count;
        List placed;  ///< The required cards that the lineup starts with; the spare is never among them.
        std::string placedPips, sparePips;
    };
    // The spare's colour follows from the rule and the cards placed. At most 2 with 2 placed
    // leaves no room, so Red. Exactly 2 with 1 placed still needs a card, so Green. At most 2 with
    // 1 placed would take a card but does not need it, so Grey.
    const Case cases[] = {
        {"lte", 2, {quarterback, back}, "Green EligibleOpenSpaces 1", "Red EligibleAllFull 1"},
        {"eq", 2, {quarterback}, "Green EligibleOpenSpaces 1", "Green EligibleAllFull 1"},
        {"lte", 2, {quarterback}, "Green EligibleOpenSpaces 1", "Grey EligibleAllFull 1"},
    };
    // One payload of the event being prepared, as the events' screens leave it in the flow; the cases are difficulties
    // of one event, so that it can switch between them.
    Ref<LeagueEventStateData> preparing;
    int round = 0;
    for (const auto& [test, count, placed, placedPips, sparePips] : cases) {
        SCOPED_TRACE(Json::Write(placed) + test);
        const std::string id = "pips_" + std::to_string(++round);
        // A list of its own, so that adding the spare does not alter the case, whose count of
        // placed cards is used again further down.
        const List required(placed.Items());
        required.Add(spare);
        // The shared group id makes the rounds difficulties of one event, while each round's own
        // id gives it a lineup that no earlier round has touched.
        ServeEvent(id, {{"group_id", "pips"},
                        {"available_players", required},
                        {"required_players", required},
                        {"definition",
                         Dictionary{{"roster_requirement", Dictionary{{"tag", "qb"}, {"count", count}, {"test", test}}},
                                    {"roster_bonuses", List{quarterbacksOnly}}}}});
        const Ref<EventData> event = Player()->GetEventsData()->GetEventData(id);
        // The first round puts the payload into the flow, and later rounds only switch it to the
        // event just served. This has to happen before the editor opens.
        if (preparing) {
            preparing->UpdateDifficulty(event);
        } else {
            preparing = Make<LeagueEventStateData>(event);
            KW::Frontend::FEFlowController::Instance()->AddStateData(preparing);
        }
        Open(Make<EventEditTeamScreenStateData>(id));
        EXPECT_EQ(pipsOf(quarterback), placedPips);
        EXPECT_EQ(pipsOf(spare), sparePips);
        // With one card placed, the back is not among the available players, so no widget may show
        // him at all.
        if (placed.Count() == 1) EXPECT_EQ(pipsOf(back), "none") << "not available to the event";
        PressBack();
        Settle();
    }

    // The main lineup's editor prepares no event, whatever the flow holds.
    OpenMainLineup();
    // The last event's payload is still in the flow here, so the pips have to go by the lineup
    // that is open.
    EXPECT_EQ(pipsOf(quarterback), "Off Off 0 hidden");
}

TEST_F(LineupEditor, ACardsBadgeOpensItsDialogOnlyWhileShown) {
    OpenMainLineup();
    Handle<PlayerCardWidget> card;
    // Keeps the first card whose badge is visible. Cards of a section that is not showing are
    // passed over, as their badges are not active in the hierarchy.
    for (const auto& widget : Editor().GetComponentsInChildren<PlayerCardWidget>())
        if (!card && widget->InfoPip() && widget->InfoPip()->GetSceneObject()->ActiveInHierarchy()) card = widget;
    ASSERT_TRUE(card) << "the editor's cards carry their badges";

    card->HideInfoPip();
    // The click handler is called directly, so nothing but the handler itself can hold the dialog
    // back while the badge is hidden.
    card->InfoPip()->OnClicked();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "EditTeamScreen");

    card->ShowInfoPip();
    card->InfoPip()->OnClicked();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "BrimPlayerCardDialog");
}

/// An entered lineup that no longer meets the event's rules is not saved on leaving: the player is told, and it goes
/// back to what was entered. Its stored power is out of date (its cards trained since), which alone would have it
/// saved silently were it valid.
TEST_F(LineupEditor, AnEnteredLineupThatNoLongerMeetsTheRulesIsToldAndRevertedOnBack) {
    const std::string quarterback = InMainLineup("qb_0");
    const std::string spare = SpareQuarterback();
    ASSERT_FALSE(spare.empty());
    ServeEvent("cup_4",
               {{"has_entered", true},
                {"available_players", List{quarterback, spare}},
                {"required_players", List{quarterback}},
                {"definition", Dictionary{{"roster_requirement", Dictionary{{"count", 1}, {"test", "gte"}}}}}});
    // The entered lineup fields the spare, who is not a required player, so it has 0 of the 1 that
    // the event asks for and is invalid from the start.
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
        "setTeamLineup", Json::Write(Dictionary{{"team_id", "event_cup_4"}, {"qb_0", spare}, {"team_power", 60}}),
        nullptr);
    // The whole document is kept as text, so that a change to any lineup on the server would show,
    // not just to this one.
    const std::string saved = Json::Write(ServerDocument("lineups"));
    // Leaves the editor and expects the notice each time. An ASSERT that fails in here returns
    // from the lambda only, and the test itself goes on.
    const auto leave = [&] {
        PressBack();
        SettleScreens();
        ASSERT_EQ(TopScreen(), "MessageDialog");
        EXPECT_EQ(Screens().GetCurrentScreen()->GetComponent<KW::Frontend::UIDataDictionary>()->GetString("message"),
                  "TEXT_TeamDoesntMeetRequirementsForEvent");
        TapObject("Confirm");
        Settle();
        EXPECT_EQ(TopScreen(), "GameHUBScreen");
        EXPECT_EQ(Json::Write(ServerDocument("lineups")), saved) << "nothing was sent";
    };

    Open(Make<EventEditTeamScreenStateData>("cup_4"));
    // The button offers to save rather than to enter, which shows that the event counts as
    // entered.
    ASSERT_EQ(Variable("event_button_text").ToString(), "TEXT_Save_Changes");
    leave();

    // An edit that leaves it invalid is undone.
    Open(Make<EventEditTeamScreenStateData>("cup_4"));
    // Empties the position. The lineup was invalid before and stays so, but now there is also an
    // edit to undo.
    Player()->GetTeamData()->WorkingLineup->SetPosition(eRole::qb, 0, std::nullopt);
    leave();
    Open(Make<EventEditTeamScreenStateData>("cup_4"));
    // The spare is back, so the edit was thrown away on leaving and not kept for the next visit,
    // as it would be for an event not yet entered.
    EXPECT_EQ(InWorking("qb_0"), spare);
    leave();
}

TEST_F(LineupEditor, AnEnteredLineupsChangesAreSavedOrUndoneOnBackAsThePlayerAnswers) {
    const std::string quarterback = InMainLineup("qb_0");
    const std::string spare = SpareQuarterback();
    ASSERT_FALSE(spare.empty());
    // The event sets no roster requirement, so swapping one available card for the other leaves
    // the lineup valid and leads to the question about saving.
    ServeEvent("cup_6", {{"has_entered", true}, {"available_players", List{quarterback, spare}}});
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
        "setTeamLineup", Json::Write(Dictionary{{"team_id", "event_cup_6"}, {"qb_0", quarterback}}), nullptr);
    // One round of editing: swap in the spare, go back, and answer the question with the named
    // button. It relies on the quarterback holding qb_0 at the start, which leaves the spare alone
    // in the dock.
    const auto swapAndLeave = [&](const char* answer) {
        Open(Make<EventEditTeamScreenStateData>("cup_6"));
        ASSERT_EQ(Variable("event_button_text").ToString(), "TEXT_Save_Changes");
        ASSERT_EQ(Editor().DockPlayers().size(), 1u);
        Drop(Editor().DockPlayers().front(), Slot("qb_0"));
        ASSERT_EQ(InWorking("qb_0"), spare);
        PressBack();
        SettleScreens();
        ASSERT_EQ(TopScreen(), "ConfirmationDialog");
        EXPECT_EQ(Screens().GetCurrentScreen()->GetComponent<KW::Frontend::UIDataDictionary>()->GetString("message"),
                  "TEXT_EditTeamUnsavedChanges_Message");
        TapObject(answer);
        Settle();
        SettleScreens();
        EXPECT_EQ(TopScreen(), "GameHUBScreen") << answer;
    };
    // Null while the server has no lineup for the event. The command above only told the client,
    // so a value appears here once the editor itself has saved.
    const auto onServer = [this] {
        const Value lineup = ServerDocument("lineups").Get("event_cup_6");
        return lineup.IsDictionary() ? lineup.AsDictionary().Get("qb_0") : Value();
    };

    // Declining has to come first: it restores the quarterback that the second round needs, and
    // the server can be seen to be still without a lineup.
    swapAndLeave("No");
    EXPECT_EQ(InWorking("qb_0"), quarterback) << "the change is undone";
    EXPECT_TRUE(onServer().IsNull()) << "and nothing is sent";

    swapAndLeave("Yes");
    EXPECT_EQ(onServer(), Value(spare));
    // Opened here outside an event's own screens, the save says that it found no event to report bonuses for.
    EXPECT_EQ(TakeErrors("Failed to get LeagueEventStateData"), 1);
}

TEST_F(LineupEditor, AnEntryThatNoCardsCanSatisfySendsThePlayerToFindThemInsteadOfEntering) {
    // The requirement names shop tabs but no market filter, which is what makes the dialog offer
    // the shop alone.
    const auto shopping = Dictionary{{"shop_tabs", List{"packs"}}};
    ServeEvent("cup_2",
               {{"has_roster_requirements", true},
                {"has_profile_requirements", true},
                {"available_players", List{InMainLineup("qb_0")}},
                {"definition",
                 Dictionary{{"roster_requirement",
                             Dictionary{{"tag", "rare"}, {"count", 1}, {"test", "gte"}, {"mp_config", shopping}}}}}});
    Open(Make<EventEditTeamScreenStateData>("cup_2"));
    // One card tagged rare is asked for and the event lists no required players, so nothing that
    // could be placed would count.
    ASSERT_FALSE(Variable("is_event_team_valid").ToBool());

    TapObject("Enter");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "FindPlayerDialog");
    const auto dialog = Screens().GetCurrentScreen()->GetComponentInChildren<KW::Frontend::UIDataDictionary>(true);
    // The state also ends the message's key, so the two have to agree.
    EXPECT_EQ(dialog->GetVariable("state").ToString(), "ShopOnly");
    EXPECT_EQ(dialog->GetVariable("message").ToString(), "TEXT_FindPlayersDialogMessage_event_requirements_ShopOnly");
    // Pressing Enter led to the dialog instead, so no lineup was sent for the event.
    EXPECT_TRUE(ServerDocument("lineups").Get("event_cup_2").IsNull());
}

TEST_F(LineupEditor, AnEntryThatLacksCardsSearchesTheMarketForWhatItsRequirementAsks) {
    // The filter that the market is expected to open with: a single group, asking for the value
    // rare.
    const auto searched =
        Json::Parse(R"({"mp_enabled": true, "active_groups": [{"type": "Rarity", "values": ["rare"]}]})");
    ServeEvent(
        "cup_3",
        {{"has_roster_requirements", true},
         {"has_profile_requirements", true},
         {"available_players", List{InMainLineup("qb_0")}},
         {"definition",
          Dictionary{{"roster_requirement",
                      Dictionary{{"tag", "rare"}, {"count", 2}, {"test", "gte"}, {"mp_config", searched.value()}}}}}});
    // The editor is opened directly here, so the payload that the events' own screens would leave
    // in the flow is added by hand. It needs the event to have been served already.
    KW::Frontend::FEFlowController::Instance()->AddStateData(
        Make<LeagueEventStateData>(Player()->GetEventsData()->GetEventData("cup_3")));
    Open(Make<EventEditTeamScreenStateData>("cup_3"));
    TapObject("Enter");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "FindPlayerDialog");

    TapObject("FindInMarket");
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "InventoryMarketplaceScreen"; }));
    SettleScreens();
    const auto payload = KW::Frontend::FEFlowController::Instance()->FindFlowStateData<MarketplaceStateData>();
    ASSERT_TRUE(payload);
    // The market must open in its event state, with the requirement's filter set, rather than as
    // an ordinary visit.
    EXPECT_EQ(payload->m_controller->State(), "Event");
    const auto preset = payload->m_controller->GetMarketplaceConfig();
    ASSERT_TRUE(preset);
    ASSERT_EQ(preset->ActiveGroups().size(), 1u);
    EXPECT_TRUE(preset->ActiveGroups().front().HasValue("rare"));
    int have = 0;
    int need = 0;
    // Fills have and need through its arguments. Need is the requirement's count of 2, and have
    // must be lower, as otherwise there would be nothing to search for.
    ASSERT_TRUE(payload->m_controller->TryGetFilterPresetValues(payload->m_selectedFilterPresetOption->ControllerData(),
                                                                have, need));
    EXPECT_EQ(need, 2);
    EXPECT_LT(have, need);
}

// Looks at the payloads alone, without opening the editor. A group id is what makes an event one
// of several difficulties.
TEST_F(LineupEditor, AnEventPayloadAsksAboutTheDifficultyOnlyForAGroupedEvent) {
    ServeEvent("solo", {{"definition", Dictionary{{"name", "Solo Cup"}}}});
    ServeEvent("grouped", {{"group_id", "g"}, {"definition", Dictionary{{"difficulty", 2}}}});
    const EventEditTeamScreenStateData solo("solo"), grouped("grouped");
    EXPECT_EQ(solo.ConfirmSpendMessage(), "TEXT_EventsConfirmRegister");
    EXPECT_TRUE(solo.ShowProfileArea());
    EXPECT_FALSE(grouped.ShowProfileArea());
    // The grouped event's text is checked only for being another one, so its wording may change
    // without breaking the test.
    EXPECT_NE(grouped.ConfirmSpendMessage(), "TEXT_EventsConfirmRegister");
    EXPECT_EQ(solo.LineupId(), "event_solo");
    EXPECT_TRUE(solo.CanBeEdited());
    // Nothing was entered or saved for this event, so its lineup has a name and may be edited but
    // does not exist yet.
    EXPECT_FALSE(solo.DoesTeamExist());
}

}  // namespace
}  // namespace Tests
