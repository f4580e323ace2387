/*
 * Turns authored server jobs into the dictionary that is exported as the schedule. WriteGameData
 * gathers the three typed lists into one and writes the jobs one after another.
 * ScheduledJobDefinition::Serialise lays out the envelope that all kinds share, then hands a
 * nested "data" dictionary to the kind's own SerialiseJobData. Alongside this, the Describe
 * methods give the engine the same fields under their member names, so a new field needs a line in
 * both places.
 */
#include "game/config/modes/ScheduleParams.h"

#include "framework/core/Assert.h"

namespace Brim {

KW_REGISTER_PARAMS(ScheduleParams);
// The three concrete kinds are registered, but not their base, which is abstract and cannot be
// created by itself.
ENGINE_REGISTER(SimpleScheduledJobDefinition);
ENGINE_REGISTER(InboxJobScheduledJobDefinition);
ENGINE_REGISTER(EventScheduledJobDefinition);

// These names match the members, whereas the keys in Serialise are the exported format. The
// derived kinds take these three fields over through Base, so they must not list them again.
void ScheduledJobDefinition::Describe(Engine::Type<ScheduledJobDefinition>& type) {
    type.Field("m_jobId", &ScheduledJobDefinition::m_jobId)
        .Field("m_jobCommand", &ScheduledJobDefinition::m_jobCommand)
        .Field("m_scheduleStartTime", &ScheduledJobDefinition::m_scheduleStartTime);
}

void ScheduledJobDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_jobId);
    serialiser.Serialise("cmd", m_jobCommand);
    serialiser.Serialise("start_time", m_scheduleStartTime);
    // The kind's own fields go one level down because their keys can repeat those of the envelope:
    // a simple job has an "id" and a "start_time" here and another pair inside "data".
    // SerialiseJobData is private and virtual, so a new kind overrides only that part and cannot
    // alter the envelope.
    serialiser.Serialise("data", [this](KW::DictSerialiser& inner) { SerialiseJobData(inner); });
}

void SimpleScheduledJobDefinition::Setting::Describe(Engine::Type<Setting>& type) {
    type.Field("m_key", &Setting::m_key).Field("m_value", &Setting::m_value);
}

void SimpleScheduledJobDefinition::Describe(Engine::Type<SimpleScheduledJobDefinition>& type) {
    type.Base<ScheduledJobDefinition>()
        .Field("m_id", &SimpleScheduledJobDefinition::m_id)
        .Field("m_startTime", &SimpleScheduledJobDefinition::m_startTime)
        .Field("m_duration", &SimpleScheduledJobDefinition::m_duration)
        .Field("m_settings", &SimpleScheduledJobDefinition::m_settings);
}

void SimpleScheduledJobDefinition::SerialiseJobData(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("start_time", m_startTime);
    serialiser.Serialise("duration", m_duration);
    // Settings sit beside the three fixed members, not in a dictionary of their own. A setting
    // with the key "bonus" and the value "2" becomes the member "bonus" of the job's data, always
    // as a string. Keys should therefore be unique and differ from "id", "start_time" and
    // "duration". The loop covers only settings that the job already holds, so it cannot discover
    // unknown keys.
    for (Setting& setting : m_settings) serialiser.Serialise(setting.m_key, setting.m_value);
}

void InboxJobScheduledJobDefinition::Reward::Describe(Engine::Type<Reward>& type) {
    type.Field("m_resourceType", &Reward::m_resourceType).Field("m_amount", &Reward::m_amount);
}

void InboxJobScheduledJobDefinition::Describe(Engine::Type<InboxJobScheduledJobDefinition>& type) {
    type.Base<ScheduledJobDefinition>()
        .Field("m_key", &InboxJobScheduledJobDefinition::m_key)
        .Field("m_index", &InboxJobScheduledJobDefinition::m_index)
        .Field("m_tag", &InboxJobScheduledJobDefinition::m_tag)
        .Field("m_type", &InboxJobScheduledJobDefinition::m_type)
        .Field("m_expireTs", &InboxJobScheduledJobDefinition::m_expireTs)
        .Field("m_minApi", &InboxJobScheduledJobDefinition::m_minApi)
        .Field("m_minLevel", &InboxJobScheduledJobDefinition::m_minLevel)
        .Field("m_minCampaign", &InboxJobScheduledJobDefinition::m_minCampaign)
        .Field("m_vipOnly", &InboxJobScheduledJobDefinition::m_vipOnly)
        .Field("m_maxCreateTime", &InboxJobScheduledJobDefinition::m_maxCreateTime)
        .Field("m_seasonTokens", &InboxJobScheduledJobDefinition::m_seasonTokens)
        .Field("m_title", &InboxJobScheduledJobDefinition::m_title)
        .Field("m_message", &InboxJobScheduledJobDefinition::m_message)
        .Field("m_linkTitle", &InboxJobScheduledJobDefinition::m_linkTitle)
        .Field("m_icon", &InboxJobScheduledJobDefinition::m_icon)
        .Field("m_url", &InboxJobScheduledJobDefinition::m_url)
        .Field("m_surveyId", &InboxJobScheduledJobDefinition::m_surveyId)
        .Field("m_surveyOptions", &InboxJobScheduledJobDefinition::m_surveyOptions)
        .Field("m_multiOptions", &InboxJobScheduledJobDefinition::m_multiOptions)
        .Field("m_rewards", &InboxJobScheduledJobDefinition::m_rewards)
        .Field("m_rewardReason", &InboxJobScheduledJobDefinition::m_rewardReason);
}

// Builds the message inside the job's "data", split into three nested dictionaries by the helpers
// below. The message has a "data" member of its own, so the title ends up under "data", then
// "data", then "title" of the job. Here "id" carries the number m_index, while the text identifier
// goes out as "key".
void InboxJobScheduledJobDefinition::SerialiseJobData(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("key", m_key);
    serialiser.Serialise("id", m_index);
    serialiser.Serialise("tag", m_tag);
    // The type has to be handled before the message part, because SerialiseMessage looks at m_type
    // to decide whether the survey members belong.
    serialiser.Serialise("type", m_type);
    serialiser.Serialise("expire_ts", m_expireTs);
    serialiser.Serialise("conditions", [this](KW::DictSerialiser& inner) { SerialiseConditions(inner); });
    serialiser.Serialise("data", [this](KW::DictSerialiser& inner) { SerialiseMessage(inner); });
    serialiser.Serialise("rewards", [this](KW::DictSerialiser& inner) { SerialiseRewards(inner); });
}

void InboxJobScheduledJobDefinition::SerialiseConditions(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("min_api", m_minApi);
    serialiser.Serialise("min_level", m_minLevel);
    serialiser.Serialise("min_campaign", m_minCampaign);
    serialiser.Serialise("vip", m_vipOnly);
    // The same m_expireTs as at the message's top level, repeated here among the conditions, so
    // that one authored value serves both places.
    serialiser.Serialise("expire_ts", m_expireTs);
    serialiser.Serialise("max_create_time", m_maxCreateTime);
    serialiser.Serialise("season_tokens", m_seasonTokens);
}

void InboxJobScheduledJobDefinition::SerialiseMessage(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("title", m_title);
    serialiser.Serialise("message", m_message);
    serialiser.Serialise("link_title", m_linkTitle);
    serialiser.Serialise("icon", m_icon);
    serialiser.Serialise("url", m_url);
    // Only the type "inbox_survey" carries the survey members. For another type they are left out
    // even if the job has them filled in.
    if (m_type != "inbox_survey") return;
    serialiser.Serialise("survey_id", m_surveyId);
    serialiser.Serialise("options", m_surveyOptions);
    serialiser.Serialise("multi_options", m_multiOptions);
}

void InboxJobScheduledJobDefinition::SerialiseRewards(KW::DictSerialiser& serialiser) {
    // Without rewards no member is added, not even "reason". A reason given with an empty reward
    // list is taken as an authoring mistake and fails the assertion.
    if (m_rewards.empty()) return KW::Assert::Test(m_rewardReason.empty(), "Reward reason without rewards");
    // The resource's enum name is the key and the amount its value, so a resource type should
    // appear once in the list: two entries of one type would share a key. "reason" sits among
    // these keys.
    for (Reward& reward : m_rewards) serialiser.Serialise(Engine::EnumName(reward.m_resourceType), reward.m_amount);
    serialiser.Serialise("reason", m_rewardReason);
}

void EventScheduledJobDefinition::Describe(Engine::Type<EventScheduledJobDefinition>& type) {
    type.Base<ScheduledJobDefinition>()
        .Field("m_id", &EventScheduledJobDefinition::m_id)
        .Field("m_defId", &EventScheduledJobDefinition::m_defId)
        .Field("m_name", &EventScheduledJobDefinition::m_name)
        .Field("m_startTs", &EventScheduledJobDefinition::m_startTs)
        .Field("m_duration", &EventScheduledJobDefinition::m_duration);
}

// "start_ts" is the event's own start and is separate from the envelope's "start_time", which
// belongs to the job.
void EventScheduledJobDefinition::SerialiseJobData(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("def_id", m_defId);
    serialiser.Serialise("name", m_name);
    serialiser.Serialise("start_ts", m_startTs);
    serialiser.Serialise("duration", m_duration);
}

void ScheduleParams::Describe(Engine::Type<ScheduleParams>& type) {
    type.Field("m_simpleJobs", &ScheduleParams::m_simpleJobs)
        .Field("m_inboxJobs", &ScheduleParams::m_inboxJobs)
        .Field("m_eventJobs", &ScheduleParams::m_eventJobs);
}

// The result holds simple jobs first, then inbox jobs, then events, each group in its authored
// order. With 2 simple jobs, 1 inbox job and 3 events, "jobs" has 6 entries, and the inbox job is
// at index 2. With no jobs at all it is an empty list.
Engine::Dictionary ScheduleParams::WriteGameData() {
    // The lists hold different types, so they are copied as references to the common base. The job
    // objects themselves are shared, not duplicated.
    std::vector<Engine::Ref<ScheduledJobDefinition>> jobs(m_simpleJobs.begin(), m_simpleJobs.end());
    jobs.insert(jobs.end(), m_inboxJobs.begin(), m_inboxJobs.end());
    jobs.insert(jobs.end(), m_eventJobs.begin(), m_eventJobs.end());

    const Engine::List written;
    for (const auto& job : jobs) written.Add(KW::DictSerialiser::GenericWrite(job));
    return {{"jobs", written}};
}

}  // namespace Brim
