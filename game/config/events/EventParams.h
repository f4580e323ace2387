#pragma once

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

class EventData;

/// The kinds of event that the game runs: how each is presented, and which requests play its matches.
class EventParams : public KW::GameParams<EventParams> {
public:
    ENGINE_ENUM(eScreenComponents, invalid, win_loss_points);
    /// The list that an event belongs to. As a filter, `all` lets every event through.
    ENGINE_ENUM(ePrimaryRequirement, all, standard, pro, charter_league);
    ENGINE_ENUM(eLeadupType, can_enter, hide);

    // These arrive with each event rather than in this entry: see EventDefinition.h.
    struct EntryRequirement;
    struct EventDefinition;
    struct LeagueDefinition;

    /// A score line of an event's match, which shows a variable of the rules script.
    struct GameplayScoreItem {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_title;
        std::string m_scriptVariable;
        std::string m_pointSuffix;
    };

    /// One of an event's information pages.
    struct InfoSection {
        ENGINE_ENUM(eType, General, RosterFilter, RosterRequirement, RosterRequirementOrFilter, ProfileRequirement,
                    RosterBonus, GameplayMods);

        void Serialise(KW::DictSerialiser& serialiser);

        /// Text keys: the event's own where it has one.
        std::string GetTitle(const EventData& eventData) const;
        std::string GetBody(const EventData& eventData) const;
        /// Whether the page has its texts, and the event has what the page is about.
        bool IsValid(const EventData& eventData) const;

        eType m_type = eType::General;
        std::string m_id;
    };

    class EventTypeDefinition {
    public:
        void Serialise(KW::DictSerialiser& serialiser);

        /// The names as they were read, whether or not they are known.
        const std::vector<std::string>& ScreenComponents() const { return m_screenComponentNames; }

        std::string m_id;
        std::string m_eventTypeSkin = "standard";
        bool m_allowTutorial = true;
        bool m_isPvp = false;
        bool m_useLocalTeamPower = false;  ///< The player's own row shows the lineup's power, not the served one.
        std::string m_setupMatchLogic;     ///< Handler ids. Without this one, a match has no set-up step.
        std::string m_startMatchLogic;
        std::string m_finishMatchLogic;
        std::string m_getDataLogic = "getEventData";
        std::string m_scoreItemType = "score";
        std::vector<std::string> m_activeTabs;
        std::vector<std::string> m_finishedTabs;
        std::vector<InfoSection> m_infoSections;
        std::string m_playBusyDialogMessage = kDefaultBusyMessage;
        float m_matchmakingTimeout = 30;  ///< Seconds.
        std::vector<GameplayScoreItem> m_gameplayScoreItems;
        std::vector<eScreenComponents> m_screenComponents;

    private:
        static constexpr const char* kDefaultBusyMessage = "TEXT_EventFindingPlayers";

        void SerialiseScreenComponents(KW::DictSerialiser& serialiser);

        std::vector<std::string> m_screenComponentNames;
    };

    EventParams() : GameParams("events") {}

    void Serialise(KW::DictSerialiser& serialiser) override;
    /// Its event types hold numbers, texts, enums and records of them, read out of the data.
    bool ReadsSharedData() const override { return true; }

    bool IsTermsAndConditionsEvent(std::string_view defId) const;
    /// Null when there is none.
    const EventTypeDefinition* GetEventTypeDefinition(std::string_view eventType) const;
    /// None for an event of an unknown type.
    std::vector<InfoSection> GetInfoSections(const EventData& eventData) const;

    bool m_useCachedLineups = false;
    bool m_leagueSquadPointsPvp = true;
    int m_expiredEventDisplayTime = -1;  ///< Seconds for which a finished event stays listed; -1 for ever.
    std::vector<std::string> m_termsAndConditionsEventDefIds;
    std::vector<EventTypeDefinition> m_eventTypes;
};

}  // namespace Brim
