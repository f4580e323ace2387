/*
 * Fills the preview of an event with what it asks and gives, and sends the player on from there to
 * register or to play. Activation takes the state payload from the flow and must come first, since
 * the other methods work on the event that it holds. Data then goes one way: the event and its
 * group are read, turned into variables and written to the screen's dictionary. A click on a
 * difficulty tab comes back through the parent screen, which swaps the event in the payload and
 * writes the tabs and the data again. The payload also remembers the open sub-tab.
 */
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/events/EventDefinition.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/events/EventPages.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// What an event asks and gives, before the player registers; a grouped event switches between its difficulties.
class EventPreviewScreen final : public Component, public IScreenActivatedHandler {
public:
    // UpdateDifficulty can be reached in two ways: as a named handler, and by the direct call from
    // EventDifficultyTabItem.
    static void Describe(Type<EventPreviewScreen>& type) {
        type.Handler("OnPlayEventClicked", &EventPreviewScreen::OnPlayEventClicked)
            .Handler("ChangeSubTab", &EventPreviewScreen::ChangeSubTab)
            .Handler("UpdateDifficulty", &EventPreviewScreen::UpdateDifficulty);
    }

    // The payload is looked up under this screen's own stack name. Without one an error is logged
    // and nothing is written to the dictionary.
    void OnScreenActivated() override {
        m_stateData =
            FEFlowController::Instance()->GetFlowStateData<LeagueEventStateData>(GetComponent<FEScreen>()->StackName());
        if (!m_stateData) {
            Log::Error("LeagueEventStateData - EventPreviewScreen initialised with no LeagueEventStateData available");
            return;
        }
        TitleBar::Instance()->SetTitle(m_stateData->Event()->Definition().GetFormattedName(true),
                                       TitleBar::eCurrencyState::Currency, true);
        // Must come before SetData, which asks CtaState for the badge: the events seen earlier
        // lose their "New" first, so this one shows it only if it has not been seen yet.
        ForgetNewBadges();
        SetDifficultyTabs();
        SetData(true);
    }

    // Runs on activation and again after a change of difficulty. Each entry carries the same
    // `starting` value, the current event's difficulty, and the tab item compares its own with it:
    // in a group of 1, 2 and 3 with 2 current, only the second tab is selected.
    void SetDifficultyTabs() {
        PlayerEventsData::EventList group;
        const List tabs;
        // An event on its own has no tabs; the empty list also hides the difficulty line, which no value would not.
        if (!PlayerData::GetEventsData()->TryGetEventsInGroup(*m_stateData->Event(), group))
            return GetComponent<UIDataDictionary>()->SetVariable("difficulties", tabs);
        const int starting = m_stateData->Event()->Definition().m_difficulty;
        for (const auto& event : group)
            tabs.Add(Dictionary{{"difficulty", event->Definition().m_difficulty},
                                {"difficulty_name", DifficultyName(event->Definition().m_difficulty)},
                                {"starting", starting}});
        GetComponent<UIDataDictionary>()->SetVariable("difficulties", tabs);
    }

    // Writes everything except the difficulty tabs. `initial` decides only whether a sub-tab is
    // opened too; after a change of difficulty it is false, so the player stays on the sub-tab
    // they were reading.
    void SetData(bool initial) {
        const auto& event = *m_stateData->Event();
        const auto& definition = event.Definition();
        const bool hasCost = definition.m_cost.HasAnyAmount();
        const bool hasOwnRequirements = HasRequirements(event);
        const bool hasOwnBonuses = definition.HasRosterBonuses();
        PlayerEventsData::EventList group;
        PlayerData::GetEventsData()->TryGetEventsInGroup(event, group);
        // any_of is false for an empty group, so an event on its own is judged by its own
        // requirements and bonuses alone.
        const bool groupRequirements =
            std::ranges::any_of(group, [](const Ref<EventData>& other) { return HasRequirements(*other); });
        const bool groupBonuses = std::ranges::any_of(
            group, [](const Ref<EventData>& other) { return other->Definition().HasRosterBonuses(); });
        // A section is shown when any difficulty of the group has something for it, so it does not
        // come and go as the player switches. If only the hard event has requirements, the easy
        // one still gets the section, with `show_no_requirements_message` set. Bonuses work the
        // same way.
        const bool hasRequirements = hasOwnRequirements || groupRequirements;
        const bool hasBonuses = hasOwnBonuses || groupBonuses;
        const auto dd = GetComponent<UIDataDictionary>();
        // `button_state` is the event's own state once the player has entered or the event has
        // finished; until then it is REGISTER, whatever the state.
        dd->SetVariables({{"index", 0},
                          {"name", definition.GetName()},
                          {"skin", definition.m_skin},
                          {"state", EnumName(event.State())},
                          {"start_ts", event.StartTime()},
                          {"finish_ts", event.FinishTime()},
                          {"is_recommended", false},
                          {"satifies_all_requirements", event.SatisfiesAllRequirements()},
                          {"has_entered", event.HasEntered()},
                          {"has_cost", hasCost},
                          {"has_requirements", hasRequirements},
                          {"show_no_requirements_message", groupRequirements && !hasOwnRequirements},
                          {"has_bonuses", hasBonuses},
                          {"show_no_bonus_message", groupBonuses && !hasOwnBonuses},
                          {"active_difficulty", definition.m_difficulty},
                          {"active_difficulty_name", DifficultyName(definition.m_difficulty)},
                          {"button_state", event.HasEntered() || event.State() == EventData::eState::FINISHED
                                               ? EnumName(event.State())
                                               : std::string("REGISTER")}});
        dd->SetVariables(RequirementVariables(event));
        // Zero matches played asks for the rules of the first match.
        dd->SetVariables(GameplayModVariables(definition, 0));
        dd->SetVariables(TopRewardVariables(definition));
        const EventParams::EventTypeDefinition* type = event.TypeDefinition();
        // The -1 marks no reward tier as the player's. The type may be null, and then neither the
        // info tab nor the scoring tab is shown.
        dd->SetVariables({{"primary_requirement", EnumName(definition.m_primaryRequirement)},
                          {"num_bonuses", static_cast<int>(definition.m_rosterBonuses.size())},
                          {"bonuses", BonusRows(definition)},
                          {"rewards", RewardTierRows(definition, -1)},
                          {"show_info_tab", type && !type->m_infoSections.empty()},
                          {"show_scoring_tab", type && !type->m_gameplayScoreItems.empty()}});
        // Only the first item of the cost is shown, and front() needs the list to hold one, hence
        // the test. Without a cost both variables keep their earlier values, so `has_cost` has to
        // be read first.
        if (hasCost) dd->SetVariable("cost", Value(definition.m_cost.m_items.front().m_amount));
        if (hasCost) dd->SetVariable("cost_type", EnumName(definition.m_cost.m_items.front().m_resourceType));
        const bool inLesson = TutorialManager::Instance() &&
                              TutorialManager::Instance()->CurrentLesson() != TutorialManager::eLesson::None;
        // Goes through the payload because CtaState needs an event that it can change, and `event`
        // is const. It is set before the lesson check, so the variable is written during a lesson
        // as well.
        dd->SetVariable("cta_state", CtaState(*m_stateData->Event()));
        // During a lesson no sub-tab is opened from here and the remembered one is left alone.
        if (inLesson) return;
        if (initial) {
            // Despite its name this holds the sub-tab, not a difficulty. When none is remembered,
            // the first section with content is taken: an event with bonuses but no requirements
            // opens on "Bonuses", one with neither on "Rewards".
            if (m_stateData->LastDifficultyTab.empty())
                m_stateData->LastDifficultyTab = hasRequirements ? "Requirements" : hasBonuses ? "Bonuses" : "Rewards";
            dd->SetVariable("tab", m_stateData->LastDifficultyTab);
        }
    }

    // Takes the first event of the group with this difficulty. Nothing happens if none has it, or
    // if that event is already the current one.
    void UpdateDifficulty(int difficulty) {
        PlayerEventsData::EventList group;
        PlayerData::GetEventsData()->TryGetEventsInGroup(*m_stateData->Event(), group);
        for (const auto& event : group) {
            if (event->Definition().m_difficulty != difficulty) continue;
            if (event->Id() == m_stateData->EventID()) return;
            // The payload has to change before the redraw, since SetDifficultyTabs and SetData
            // both read the event from it.
            m_stateData->UpdateDifficulty(event);
            // The tabs are drawn again, so that the one chosen shows as chosen.
            SetDifficultyTabs();
            return SetData(false);
        }
    }

    // The choice is kept in the payload as well as shown, so that a later activation with the same
    // payload opens the same sub-tab.
    void ChangeSubTab(const std::string& tab) {
        m_stateData->LastDifficultyTab = tab;
        GetComponent<UIDataDictionary>()->SetVariable("tab", tab);
    }

    // The profile requirement is tested first, so it also stops a player who has already entered.
    // Only the profile counts here; whether all requirements are met is merely shown on the
    // screen.
    void OnPlayEventClicked() {
        if (!m_stateData) return;
        const auto& event = *m_stateData->Event();
        if (!event.SatisfiesProfileRequirements()) {
            const auto& requirement = event.Definition().m_profileRequirement;
            // A requirement may have a message of its own, found by its tag; if that text does not
            // exist, the default one is used. The required count is filled into either.
            const std::string tagged = "TEXT_EventProfileRequirementsNotMetMessage_" + requirement.m_tag;
            const std::string key =
                Localization::Exists(tagged) ? tagged : "TEXT_EventProfileRequirementsNotMetMessage_default";
            return MessageDialog::Show(Localization::Format(key, requirement.m_count), "TEXT_OK");
        }
        // The `void()` after the comma gives the return a void expression, whatever SendFlowEvent
        // returns.
        if (event.HasEntered()) return FEFlowController::Instance()->SendFlowEvent("ON_SHOW_EVENT"), void();
        FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM", Make<EventEditTeamScreenStateData>(event.Id()));
    }

private:
    /// A roster requirement, a roster filter, a profile requirement or an entry cost.
    static bool HasRequirements(const EventData& event) {
        const auto& definition = event.Definition();
        return definition.HasRosterRequirements() || definition.HasRosterFilter() ||
               definition.HasProfileRequirements() || definition.m_cost.HasAnyAmount();
    }

    // The text key ends in the number: difficulty 2 reads "TEXT_EventDifficulty_2".
    static std::string DifficultyName(int difficulty) {
        return Localization::Get(Format("TEXT_EventDifficulty_{0}", difficulty));
    }

    // Shared with the flow and fetched again on each activation; changes of difficulty and sub-tab
    // are written into it.
    Ref<LeagueEventStateData> m_stateData;
};
ENGINE_REGISTER(EventPreviewScreen);

/// One difficulty of a grouped event in the preview's tab row.
class EventDifficultyTabItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<EventDifficultyTabItem>& type) {
        type.Handler("OnClicked", &EventDifficultyTabItem::OnClicked);
    }

    // Keeps the difficulty for the click later on; the item's index is not needed.
    void OnInitItem(int, const Value& data) override {
        const Dictionary& entry = data.AsDictionary();
        m_difficulty = entry.At("difficulty").ToInt();
        GetComponent<UIDataDictionary>()->SetVariables({{"difficulty_value", m_difficulty},
                                                        {"difficulty_name", entry.At("difficulty_name")},
                                                        {"selected", m_difficulty == entry.At("starting").ToInt()}});
    }

    // The tab does not mark itself as selected: the screen writes the whole list again with a new
    // `starting` value. Without a preview screen above it, a click does nothing.
    void OnClicked() {
        if (const auto preview = GetComponentInParent<EventPreviewScreen>()) preview->UpdateDifficulty(m_difficulty);
    }

private:
    int m_difficulty = 0;
};
ENGINE_REGISTER(EventDifficultyTabItem);

}  // namespace
}  // namespace Brim
