/*
 * Moves the event settings between the data and memory, and answers lookups on them. An event is
 * tied to its settings by its type text: GetEventTypeDefinition matches it against the ids, and
 * GetInfoSections goes through that to reach the pages. Each page then builds its own text keys
 * and judges for itself whether it suits a given event. The same Serialise methods serve reading
 * and writing, except for the screen components, which take a different list in each direction.
 */
#include "game/config/events/EventParams.h"

#include "framework/core/ListExtensions.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/events/EventData.h"

namespace Brim {

namespace Localization = KW::Frontend::Localization;

KW_REGISTER_PARAMS(EventParams);

void EventParams::GameplayScoreItem::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("title", m_title);
    serialiser.Serialise("script_variable", m_scriptVariable);
    serialiser.Serialise("point_suffix", m_pointSuffix);
}

void EventParams::InfoSection::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("type", m_type);
    serialiser.Serialise("id", m_id);
}

std::string EventParams::InfoSection::GetTitle(const EventData& eventData) const {
    // An id of `rules` gives the base key `TEXT_EventInfoPageTitle_rules`, and the event's
    // definition id picks the variant of it. The body works the same way, so one id must serve for
    // both texts.
    return Localization::VariantKey("TEXT_EventInfoPageTitle_" + m_id, eventData.DefId());
}

std::string EventParams::InfoSection::GetBody(const EventData& eventData) const {
    return Localization::VariantKey("TEXT_EventInfoPageBody_" + m_id, eventData.DefId());
}

bool EventParams::InfoSection::IsValid(const EventData& eventData) const {
    // A page needs both texts; with either one absent it is not valid, whatever its type.
    if (!Localization::Exists(GetTitle(eventData)) || !Localization::Exists(GetBody(eventData))) return false;

    const EventDefinition& event = eventData.Definition();
    switch (m_type) {
        case eType::RosterRequirement: return event.HasRosterRequirements();
        case eType::RosterRequirementOrFilter: return event.HasRosterRequirements() || event.HasRosterFilter();
        case eType::RosterFilter: return event.HasRosterFilter();
        case eType::ProfileRequirement: return event.HasProfileRequirements();
        case eType::RosterBonus: return event.HasRosterBonuses();
        case eType::GameplayMods: return event.HasGameplayMods();
        // General pages depend on nothing in the event, so their texts alone decide. A new type
        // without a case of its own is treated the same way.
        default: return true;
    }
}

void EventParams::EventTypeDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("event_type_skin", m_eventTypeSkin);
    serialiser.Serialise("allow_tutorial", m_allowTutorial);
    serialiser.Serialise("is_pvp", m_isPvp);
    serialiser.Serialise("use_local_team_power", m_useLocalTeamPower);
    serialiser.Serialise("setup_match_logic", m_setupMatchLogic);
    serialiser.Serialise("start_match_logic", m_startMatchLogic);
    serialiser.Serialise("finish_match_logic", m_finishMatchLogic);
    serialiser.Serialise("get_data_logic", m_getDataLogic);
    serialiser.Serialise("score_item_type", m_scoreItemType);
    serialiser.Serialise("active_tabs", m_activeTabs);
    serialiser.Serialise("finished_tabs", m_finishedTabs);
    serialiser.Serialise("info_sections", m_infoSections);
    serialiser.Serialise("play_busy_dialog_message", m_playBusyDialogMessage);
    // This has to follow the read, so that an empty text in the data also ends up as the default
    // message.
    if (m_playBusyDialogMessage.empty()) m_playBusyDialogMessage = kDefaultBusyMessage;
    serialiser.Serialise("matchmaking_timeout", m_matchmakingTimeout);
    serialiser.Serialise("gameplay_score_items", m_gameplayScoreItems);
    SerialiseScreenComponents(serialiser);
}

void EventParams::EventTypeDefinition::SerialiseScreenComponents(KW::DictSerialiser& serialiser) {
    // Writing takes the parsed enums, not the names, so a change to m_screenComponents is what
    // gets saved.
    if (serialiser.IsWriting()) return serialiser.Serialise("screen_components", m_screenComponents);

    serialiser.Serialise("screen_components", m_screenComponentNames);
    // The enum list is rebuilt from the names at each read. A name that does not parse becomes
    // `invalid` instead of stopping the read: `win_loss_points` and `foo` give win_loss_points and
    // invalid, while ScreenComponents() still returns both texts.
    m_screenComponents = KW::ListExtensions::ConvertList(m_screenComponentNames, [](const std::string& name) {
        return Engine::ParseEnum<eScreenComponents>(name).value_or(eScreenComponents::invalid);
    });
}

void EventParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("use_cached_lineups", m_useCachedLineups);
    serialiser.Serialise("league_squad_points_pvp", m_leagueSquadPointsPvp);
    serialiser.Serialise("expired_event_display_time", m_expiredEventDisplayTime);
    serialiser.Serialise("terms_and_conditions_event_def_ids", m_termsAndConditionsEventDefIds);
    // The entries are keyed by `id`, the same field that GetEventTypeDefinition searches by.
    serialiser.SerialiseAsDict("event_types", "id", m_eventTypes);
}

bool EventParams::IsTermsAndConditionsEvent(std::string_view defId) const {
    return std::ranges::count(m_termsAndConditionsEventDefIds, defId) > 0;
}

const EventParams::EventTypeDefinition* EventParams::GetEventTypeDefinition(std::string_view eventType) const {
    // The result points into m_eventTypes, so it must not be kept across a new read or any other
    // change to that list.
    return KW::ListExtensions::FindBy(m_eventTypes, &EventTypeDefinition::m_id, eventType);
}

std::vector<EventParams::InfoSection> EventParams::GetInfoSections(const EventData& eventData) const {
    const EventTypeDefinition* type = GetEventTypeDefinition(eventData.Definition().m_type);
    // The caller gets a copy of every section of the type, in the order of the data. They are not
    // filtered here: IsValid has to be asked for each one.
    return type ? type->m_infoSections : std::vector<InfoSection>();
}

}  // namespace Brim
