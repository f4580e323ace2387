#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/ResourceType.h"

namespace Brim {

/// A job for the server to run at a set time.
class ScheduledJobDefinition : public Engine::Object {
public:
    static void Describe(Engine::Type<ScheduledJobDefinition>& type);

    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_jobId;
    std::string m_jobCommand;
    double m_scheduleStartTime = 0;

private:
    virtual void SerialiseJobData(KW::DictSerialiser& serialiser) = 0;
};

class SimpleScheduledJobDefinition : public ScheduledJobDefinition {
public:
    /// A further member of the job's data.
    struct Setting {
        static void Describe(Engine::Type<Setting>& type);

        std::string m_key;
        std::string m_value;
    };

    static void Describe(Engine::Type<SimpleScheduledJobDefinition>& type);

    std::string m_id;
    double m_startTime = 0;
    int m_duration = 0;
    std::vector<Setting> m_settings;

private:
    void SerialiseJobData(KW::DictSerialiser& serialiser) override;
};

/// Sends a message, perhaps with rewards or a survey, to the players who meet its conditions.
class InboxJobScheduledJobDefinition : public ScheduledJobDefinition {
public:
    struct Reward {
        static void Describe(Engine::Type<Reward>& type);

        eResourceType m_resourceType{};
        int m_amount = 0;
    };

    static void Describe(Engine::Type<InboxJobScheduledJobDefinition>& type);

    std::string m_key;
    int m_index = 0;
    std::string m_tag;
    std::string m_type;
    double m_expireTs = 0;

    int m_minApi = 0;
    int m_minLevel = 0;
    int m_minCampaign = 0;
    bool m_vipOnly = false;
    int m_maxCreateTime = 0;
    int m_seasonTokens = 0;

    std::string m_title;
    std::string m_message;
    std::string m_linkTitle;
    std::string m_icon;
    std::string m_url;
    std::string m_surveyId;
    std::vector<std::string> m_surveyOptions;
    bool m_multiOptions = false;

    std::vector<Reward> m_rewards;
    std::string m_rewardReason;

private:
    void SerialiseJobData(KW::DictSerialiser& serialiser) override;
    void SerialiseConditions(KW::DictSerialiser& serialiser);
    void SerialiseMessage(KW::DictSerialiser& serialiser);
    void SerialiseRewards(KW::DictSerialiser& serialiser);
};

class EventScheduledJobDefinition : public ScheduledJobDefinition {
public:
    static void Describe(Engine::Type<EventScheduledJobDefinition>& type);

    std::string m_id;
    std::string m_defId;
    std::string m_name;
    double m_startTs = 0;
    int m_duration = 0;

private:
    void SerialiseJobData(KW::DictSerialiser& serialiser) override;
};

/// Exports the jobs that are authored in the "GameParams" asset. The client never runs them.
class ScheduleParams : public KW::ServerGameParamsEntry {
public:
    static void Describe(Engine::Type<ScheduleParams>& type);

    std::string GetGameDataId() const override { return "schedule"; }
    /// The authored jobs stay as they are, whatever is read.
    void ReadGameData(const Engine::Dictionary& /*data*/) override {}
    Engine::Dictionary WriteGameData() override;
    using ServerGameParamsEntry::WriteGameData;

    std::vector<Engine::Ref<SimpleScheduledJobDefinition>> m_simpleJobs;
    std::vector<Engine::Ref<InboxJobScheduledJobDefinition>> m_inboxJobs;
    std::vector<Engine::Ref<EventScheduledJobDefinition>> m_eventJobs;
};

}  // namespace Brim
