/*
 * Supplies an event's inventory and market screens with cards, search presets and progress counts.
 * GetFilterPresetOptions turns the event's definition into options that each carry an OptionData,
 * and GetStartingFilterPresetOption picks the one that fits the constructor's listing type and
 * bonus id. Once an option is selected in m_marketplaceStateData, SetFilterPresetOption copies it
 * into m_listingType, m_bonusId and m_config, and GetMarketplaceConfig has no config to give
 * before that. The event itself comes from m_leagueEvent, looked up once at construction; without
 * it the card and option lists stay empty.
 */
#include "game/ui/lineup/EventInventoryScreenController.h"

#include <algorithm>

#include "framework/core/Debug.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/events/EventDefinition.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/inventory/FilterPresetOption.h"
#include "game/ui/inventory/InventoryFilterPresets.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
namespace Localization = KW::Frontend::Localization;
using Option = EventInventoryScreenController::OptionData;

namespace {

// Turns a config with its marketplace disabled into nullopt, so that callers have a single thing
// to test.
std::optional<MarketplaceConfig> Enabled(const MarketplaceConfig& config) {
    if (!config.IsMarketplaceEnabled()) return std::nullopt;
    return config;
}

// Null for a missing option as well as for one whose data is not an OptionData, so callers check
// the result before reading it.
const Option* OptionOf(const Ref<FilterPresetOption>& option) {
    return option ? option->ControllerData().Unbox<Option>() : nullptr;
}

}  // namespace

EventInventoryScreenController::EventInventoryScreenController(eMarketplaceListingType listingType, std::string eventId,
                                                               std::string bonusId)
    : m_listingType(listingType),
      m_eventId(std::move(eventId)),
      m_bonusId(std::move(bonusId)),
      m_leagueEvent(KW::Frontend::FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>()) {
    // Construction goes on after the error, which is why the methods below test m_leagueEvent
    // again before they use it.
    if (!m_leagueEvent)
        KW::Debug::LogError(
            "LeagueEventStateData - EventInventoryScreenController initialised with no LeagueEventStateData available");
}

void EventInventoryScreenController::SetTitleBar(int maxLength) {
    std::string title = Localization::Get("TEXT_MarketplaceName");
    if (m_leagueEvent && m_leagueEvent->Event()) {
        const std::string prefix = title + " - ";
        // The event's name is given the room left after the prefix: with maxLength 40 and a prefix
        // of 14, it gets 26.
        title = prefix + m_leagueEvent->Event()->Definition().GetFormattedName(
                             true, maxLength - static_cast<int>(prefix.size()));
    }
    // Catches titles that are still too long: at maxLength 20 a title of 25 keeps its first 17
    // characters and gains three dots. The test for more than 3 keeps the cut length above zero.
    if (maxLength > 3 && std::ssize(title) > maxLength) title = title.substr(0, maxLength - 3) + "...";
    TitleBar::Instance()->SetTitle(title, TitleBar::eCurrencyState::Inventory, true);
    TitleBar::Instance()->SetTitleState(TitleBar::eTitleState::Title);
}

IInventoryScreenController::Cards EventInventoryScreenController::BuildInventory() {
    Cards cards;
    if (!m_leagueEvent || !m_leagueEvent->Event()) return cards;
    for (const auto& card : m_leagueEvent->Event()->GetAvailablePlayerItems(true)) cards.push_back(card);
    // Strongest first. The sort is stable, so cards of equal power keep the order in which the
    // event returned them.
    if (MarketplaceParams::Instance()->m_defaultSortInventoryByPower)
        std::ranges::stable_sort(cards, std::greater(), &BrimItem::TotalPower);
    return cards;
}

void EventInventoryScreenController::OnPlayerUpdated(InventoryWidgetData& data) { data.ValidToSelect = true; }

void EventInventoryScreenController::StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) {
    const Ref<BrimItem> card = tile.BrimItem();
    if (!card || !m_marketplaceStateData) return;
    // The selecter holds the choice and the tile merely shows it, so both are told.
    m_marketplaceStateData->m_inventorySelecter->ToggleSelection(card, true);
    tile.DisplaySelected(true);
}

void EventInventoryScreenController::ClearAllSelectedPlayers() {
    if (!m_marketplaceStateData) return;
    auto& selecter = *m_marketplaceStateData->m_inventorySelecter;
    selecter.MassSelect(selecter.CurrentlySelected(), false, true);
}

// Fills two lists that do not line up: visualOptions mixes headers with options, while
// selectionOptions holds the options alone. An index into one is therefore no index into the
// other. The order is the requirement, the filter, then the bonuses, and
// UpdateFilterPresetWidgetValues depends on it.
void EventInventoryScreenController::GetFilterPresetOptions(std::vector<Value>& visualOptions,
                                                            PresetOptions& selectionOptions) {
    visualOptions.clear();
    selectionOptions.clear();
    if (!m_leagueEvent || !m_leagueEvent->Event()) return;
    const auto& definition = m_leagueEvent->Event()->Definition();
    const auto add = [&](eMarketplaceListingType type, const std::string& name, Option data, bool withHeader) {
        if (withHeader) visualOptions.emplace_back(Dictionary{{"title", "TEXT_" + EnumName(type)}});
        // The same option object goes into both lists, so what is picked from the visual list is
        // also found in the selection list.
        const auto option = Make<FilterPresetOption>(EnumName(type), name, Value::From(data));
        visualOptions.emplace_back(option);
        selectionOptions.push_back(option);
    };

    using enum eMarketplaceListingType;
    const auto& requirement = definition.m_rosterRequirement;
    // A requirement whose marketplace is disabled gets no option at all, since there would be
    // nothing to search for.
    if (definition.HasRosterRequirements() && requirement.m_marketplaceConfig.IsMarketplaceEnabled()) {
        std::string name = Localization::Format(requirement.GetEntryRequirementString("TEXT_EventRosterRequirements_"),
                                                requirement.m_count);
        if (definition.HasRosterFilter() && MarketplaceParams::Instance()->m_addFilterToEntryString)
            name += ". " + Localization::Get("TEXT_EventFilter_" + definition.m_rosterFilter);
        add(event_requirements, name, {event_requirements, "", requirement.m_marketplaceConfig}, true);
    }
    // An event without a filter still offers a filter option, with no config. One that has a
    // filter but a disabled marketplace for it offers none.
    if (!definition.HasRosterFilter()) {
        add(event_filter, "TEXT_EventFilter_None", {event_filter, "", std::nullopt}, true);
    } else if (const auto config = Enabled(definition.m_rosterFilterMarketplaceConfig)) {
        add(event_filter, "TEXT_EventFilter_" + definition.m_rosterFilter, {event_filter, "", config}, true);
    }
    bool headed = false;
    for (const auto& bonus : definition.m_rosterBonuses) {
        const auto config = Enabled(bonus.m_marketplaceConfig);
        if (!config) continue;
        // The exchange returns the old flag, so the header goes to the first bonus that is added.
        // Disabled bonuses are skipped before this line and do not use it up: with the first of
        // three disabled, the second gets the header and the third none.
        add(event_bonus, bonus.GetDescription(), {event_bonus, bonus.m_id, config}, !std::exchange(headed, true));
    }
}

Ref<FilterPresetOption> EventInventoryScreenController::GetStartingFilterPresetOption(const PresetOptions& options) {
    using enum eMarketplaceListingType;
    // A bonus has to match by id too, as an event can offer several. Listing types other than
    // bonus and requirements fall back to the filter option.
    const auto matches = [this](const Option& data) {
        if (m_listingType == event_bonus) return data.ListingType == event_bonus && data.BonusId == m_bonusId;
        if (m_listingType == event_requirements) return data.ListingType == event_requirements;
        return data.ListingType == event_filter;
    };
    for (const auto& option : options)
        if (const Option* data = OptionOf(option); data && matches(*data)) return option;
    // Reached when the wanted option was not offered, for instance because its marketplace is
    // disabled.
    return {};
}

void EventInventoryScreenController::SetFilterPresetOption() {
    const Option* data =
        m_marketplaceStateData ? OptionOf(m_marketplaceStateData->m_selectedFilterPresetOption) : nullptr;
    // With nothing selected, the previous type, bonus and config stay in force.
    if (!data) return;
    m_listingType = data->ListingType;
    m_bonusId = data->BonusId;
    m_config = data->Config;
}

bool EventInventoryScreenController::TryGetFilterPresetValues(const Value& data, int& numerator, int& denominator) {
    // Both start at -1, which is also what a listing type without a count of its own leaves
    // behind, although the method then returns true.
    numerator = denominator = -1;
    const Option* option = data.Unbox<Option>();
    if (!option || !m_leagueEvent || !m_leagueEvent->Event() || !m_marketplaceStateData ||
        !m_marketplaceStateData->m_selectedFilterPresetOption)
        return false;
    const Handle<PlayerTeamData> team = PlayerData::GetTeamData();
    // While a lineup is being edited its working copy is counted, so that progress follows unsaved
    // changes; otherwise the event's own lineup is. That one may be null, which counts as 0 below.
    const Ref<TeamLineup> lineup = team->IsWorkingLineupActive()
                                       ? team->WorkingLineup
                                       : team->FindOrCreateLineup(m_leagueEvent->LineupId(), false, false);
    const auto& definition = m_leagueEvent->Event()->Definition();
    switch (option->ListingType) {
        case eMarketplaceListingType::event_requirements:
            denominator = definition.m_rosterRequirement.m_count;
            numerator = lineup ? lineup->GetCountOfRequiredPlayers() : 0;
            break;
        case eMarketplaceListingType::event_filter:
            denominator = definition.m_rosterRequirement.m_count;
            // Unlike the other two cases, this counts the cards available to the event and not
            // those in the lineup: 8 available cards against a required count of 5 give 8 of 5.
            numerator = static_cast<int>(m_leagueEvent->Event()->GetAvailablePlayerItems(true).size());
            break;
        case eMarketplaceListingType::event_bonus: {
            const auto bonus = std::ranges::find(definition.m_rosterBonuses, option->BonusId,
                                                 &EventParams::EventDefinition::RosterWinBonus::m_id);
            // The option's bonus id is not among the event's bonuses, so there is no maximum to
            // measure against.
            if (bonus == definition.m_rosterBonuses.end()) return false;
            denominator = bonus->m_maxPlayers;
            numerator = lineup ? bonus->GetNumActiveBonuses(lineup->GetAllPlayerItems()) : 0;
            break;
        }
        default: break;
    }
    return true;
}

void EventInventoryScreenController::InitFilterPresetWidget(const PresetWidgets& widgets) {
    if (const auto tracker = InGameMarketplaceTracker::Instance()) tracker->OnChangedEventSelection(m_listingType);
    std::vector<Value> visual;
    PresetOptions options;
    GetFilterPresetOptions(visual, options);
    const Ref<FilterPresetOption> selected =
        m_marketplaceStateData ? m_marketplaceStateData->m_selectedFilterPresetOption : nullptr;
    int numerator = -1;
    int denominator = -1;
    Dictionary values;
    // The title comes from m_listingType and the rest from the selected option, so
    // SetFilterPresetOption has to run first for the two to agree. Without a selection the widgets
    // are updated with an empty dictionary.
    if (selected && TryGetFilterPresetValues(selected->ControllerData(), numerator, denominator))
        values = {{"title", "TEXT_" + EnumName(m_listingType)},
                  {"sub_title", selected->Name},
                  {"numerator", numerator},
                  {"denominator", denominator}};
    for (const auto& widget : widgets)
        if (widget) widget->UpdateValues(values);
}

void EventInventoryScreenController::UpdateFilterPresetWidgetValues(const PresetWidgets& widgets) {
    std::vector<Value> visual;
    PresetOptions options;
    GetFilterPresetOptions(visual, options);
    // Widgets and options are paired by position, so the widgets must stand in the order of
    // selectionOptions. Surplus ones on either side are left alone, and titles are not touched.
    for (std::size_t i = 0; i < widgets.size() && i < options.size(); ++i) {
        int numerator = -1;
        int denominator = -1;
        if (widgets[i] && TryGetFilterPresetValues(options[i]->ControllerData(), numerator, denominator))
            widgets[i]->UpdateValues({{"numerator", numerator}, {"denominator", denominator}});
    }
}

}  // namespace Brim
