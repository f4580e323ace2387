/*
 * Follows logged events through the analytics code to their two receivers, a recording stream and
 * the log collector on the test server. Events logged before tracking starts are held and then
 * delivered. The fixture spawns the parameters and the analytics as members, then connects and
 * points the collector's address at the server. A helper starts tracking and clears away what the
 * start itself sent, so a test sees its own events.
 */
#include "framework/server/analytics/CoreAnalytics.h"

#include "framework/core/AnalyticsRelay.h"
#include "framework/server/analytics/AnalyticsParams.h"
#include "tests/support/framework/ConnectedTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::CoreAnalytics;
using testing::ElementsAre;

// Keeps the schema of each event tracked, but the data of the last one alone.
struct RecordingStream : Object, KW::IEventStream {
    void Track(const std::string&, const Described& event, const std::vector<Described>&) override {
        schemas.push_back(event.schema);
        last = event.data;
    }
    void SetUserID(const std::string&) override {}
    void UpdateDeviceContext() override {}

    std::vector<std::string> schemas;
    Dictionary last;
};

class Analytics : public ConnectedTest {
protected:
    Analytics() {
        Connect();
        m_params->m_esClientLogUrl = m_server.Url() + "analytics/log";
    }

    void StartTracking() {
        m_analytics->StartTracking(&m_stream);
        // Tracking starts with an event of its own, so its delivery is waited for before both
        // records are cleared.
        Collected();
        m_stream.schemas.clear();
        m_server.Control("requests", {{"clear", true}});
    }

    /// The tables that have reached the log collector, by event.
    Dictionary Collected() {
        Step(3);
        const Dictionary tables;
        // A later table of the same name replaces the earlier one.
        for (const WireRequest& request : RequestsTo("analytics/log"))
            tables.Set(request.fields.At("table_name").AsText(), request.fields.At("table"));
        return tables;
    }

    Handle<KW::AnalyticsParams> m_params = Spawn<KW::AnalyticsParams>();
    Handle<CoreAnalytics> m_analytics = Spawn<CoreAnalytics>();
    RecordingStream m_stream;
};

TEST_F(Analytics, HeldEventsKeepTheirProvidersAndSchema) {
    CoreAnalytics::RegisterSchema("collector_only", "registered", false);
    CoreAnalytics::Log("collector_only", {}, CoreAnalytics::ELASTICSEARCH);
    CoreAnalytics::Log("stream_only", {}, CoreAnalytics::EVENT_STREAM, "override");
    EXPECT_TRUE(Collected().IsEmpty());

    m_analytics->StartTracking(&m_stream);
    const Dictionary tables = Collected();
    EXPECT_TRUE(tables.Has("collector_only"));
    EXPECT_FALSE(tables.Has("stream_only"));
    // The boot event comes ahead of the one that was held.
    EXPECT_THAT(m_stream.schemas, ElementsAre("iglu:games.orvane.kw/boot_start/jsonschema/1-0-0", "override"));
}

TEST_F(Analytics, SomeEventsWaitForTheUser) {
    StartTracking();
    CoreAnalytics::RegisterSchema("purchase", "schema", true);
    KW::AnalyticsRelay::Log("purchase");
    // An empty id counts as no user, so the event stays held.
    m_analytics->SetUserID("");
    EXPECT_TRUE(Collected().IsEmpty());
    m_analytics->SetUserID("someone");
    EXPECT_TRUE(Collected().Has("purchase"));
}

TEST_F(Analytics, FlattensAndAddsBaseParametersOnlyForTheCollector) {
    const std::string playerId = SignIn();
    StartTracking();
    m_params->m_includeBaseParams = {"event"};
    // Collides with the event's own w, whose 2 must win over this 9.
    KW::AnalyticsRelay::SetBaseParam("w", 9);
    KW::AnalyticsRelay::SetBaseParam("base", 3);
    CoreAnalytics::Log("event", {{"x", Dictionary{{"y", Dictionary{{"z", 1}}}}}, {"w", 2}}, CoreAnalytics::ALL, "s");

    EXPECT_EQ(Value(m_stream.last), Value(Dictionary{{"w", 2}, {"x.y.z", 1}}));
    const Dictionary table = Collected().At("event").AsDictionary();
    for (const auto& [key, value] :
         Dictionary{{"x.y.z", 1}, {"w", 2}, {"base", 3}, {"env", "local"}, {"player_id", playerId}})
        EXPECT_EQ(table.Get(key), value) << key;
}

TEST_F(Analytics, GameDataFiltersEventsAndOverridesSchemas) {
    StartTracking();
    m_params->ReadGameData(
        KW::DictReader(R"({"exclude_filter": "a, b", "schema_overrides": [{"id": "c", "schema": "new"}],
        "env_settings": [{"end": "QA", "whitelist": "*"}, {"end": "LOCAL", "whitelist": "a,b,c"}]})")
            .GetHashtable());
    for (const char* id : {"a", "b", "c", "d"}) {
        CoreAnalytics::RegisterSchema(id, id, false);
        CoreAnalytics::Log(id);
    }
    // The registered schema equals the id, so the list tells which events passed: a is excluded, d
    // is missing from the LOCAL whitelist, and c goes out under its overriding schema.
    EXPECT_THAT(m_stream.schemas, ElementsAre("b", "new"));
}

}  // namespace
}  // namespace Tests
