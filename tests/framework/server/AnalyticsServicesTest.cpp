/*
 * Checks what analytics sends, from the fields put into an event to their arrival at a test
 * server. The attribution and schema tests call AnalyticsUtils directly and compare what it fills
 * in or writes. The Collector tests connect first; two of them run an emitter's loop as a routine
 * and look at its store file. Controls that delay or fail a request are set before the loop
 * starts, so that they catch its first request.
 */
#include "engine/core/Json.h"
#include "engine/platform/Files.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/JsonLines.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/IAttribution.h"
#include "framework/server/analytics/RecordInstallReferrer.h"
#include "framework/server/analytics/stream/Emitter.h"
#include "tests/support/engine/Required.h"
#include "tests/support/framework/ConnectedTest.h"

namespace Tests {
namespace {

using namespace Engine;

// Answers DeviceInfo with a fixed dictionary and ignores the other calls. The constructor calls
// Provide, so creating one is enough for AnalyticsUtils to use it, and it has to stay alive
// through the call.
class KnownDevice final : public Object, public KW::IAttribution {
public:
    explicit KnownDevice(Dictionary info) : m_info(std::move(info)) { Provide(); }

    void SetCustomUserId(const std::string&) override {}
    void Report(const std::string&, const Dictionary&) override {}
    void SetLinkHandler(const LinkHandler&) override {}
    std::optional<Dictionary> DeviceInfo() const override { return m_info; }

private:
    Dictionary m_info;
};

using Attribution = FrameworkTest;

TEST_F(Attribution, SendsTheBestIdentifierAndAtMostOneMore) {
    // An empty identifier is passed over for a later one, as aifa is for oaid, yet an empty andi
    // is still sent when nothing else is there. Not every choice brings a second one: with imei,
    // asid is left out.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"amid":"m","aifa":"f","asid":"s"})", R"({"amid":"m","k":"AMID","u":"m","aifa":"f"})"},
        {R"({"aifa":"","oaid":"o","asid":"s"})", R"({"oaid":"o","k":"OAID","u":"o","asid":"s"})"},
        {R"({"imei":"e","asid":"s"})", R"({"imei":"e","k":"IMEI","u":"e"})"},
        {R"({"andi":""})", R"({"andi":"","k":"ANDI","u":""})"}};
    for (const auto& [info, expected] : cases) {
        const KnownDevice device(ParsedJson(info).AsDictionary());
        const Dictionary attributes;
        KW::AnalyticsUtils::AddAttributionDeviceInfo(attributes);
        for (const char* key : {"i", "p"}) attributes.Remove(key);
        EXPECT_EQ(Json::Write(attributes), expected);
    }
}

TEST_F(Attribution, TheDevicesNameIsCutToWhatTheEventTakes) {
    // 70 code units, then a character of two that would go past 71.
    Engine::SystemInfo::Get().deviceModel = std::string(70, 'x') + "🏈 and the rest of a long name";
    // The two-unit character would bring the count to 72. A plain cut at 71 would keep half of a
    // surrogate pair, so the whole character goes and 70 units remain.
    const Dictionary params = KW::AnalyticsUtils::GetClientDeviceParams();
    EXPECT_EQ(params.At("device_name"), std::string(70, 'x'));
    EXPECT_EQ(params.At("device_model_native"), Engine::SystemInfo::Get().deviceModel);
}

TEST(AnalyticsSchema, DraftsAPropertyForEachParameterByItsType) {
    // 65 characters either way; beyond the first plane they are 130 code units as the registry counts them.
    std::string balls, plainBalls;
    // A ball is one code point but two UTF-16 units, and a euro sign is three UTF-8 bytes but one
    // unit. Counting code points would give the balls 128, and counting bytes would give the euro
    // signs 256.
    for (int ball = 0; ball < 65; ++ball) {
        balls += "🏈";
        plainBalls += "€";
    }
    const Dictionary event{{"name", std::string(300, 'x')},
                           {"short", "abcde"},
                           {"count", 3},
                           {"ratio", 0.5},
                           {"won", true},
                           {"balls", balls},
                           {"plain_balls", plainBalls},
                           {"team", Dictionary{{"id", "t"}}},
                           {"cards", List{1, 2}}};
    const Dictionary schema = ParsedJson(KW::AnalyticsUtils::GenerateSchema("probe_made", event)).AsDictionary();
    EXPECT_EQ(schema.At("self").AsDictionary().At("name"), "probe_made");
    EXPECT_EQ(schema.At("additionalProperties"), true);
    // maxLength is a power of two that holds the sample, and at least 128: 5 units give 128, 130
    // give 256 and 300 give 512. A dictionary gets nested properties of its own, while a list gets
    // only the description.
    const std::pair<const char*, const char*> properties[] = {
        {"name", R"({"description":"TODO: describe property here","type":["string","null"],"maxLength":512})"},
        {"short", R"({"description":"TODO: describe property here","type":["string","null"],"maxLength":128})"},
        {"balls", R"({"description":"TODO: describe property here","type":["string","null"],"maxLength":256})"},
        {"plain_balls", R"({"description":"TODO: describe property here","type":["string","null"],"maxLength":128})"},
        {"count", R"({"description":"TODO: describe property here","type":["integer","null"]})"},
        {"ratio", R"({"description":"TODO: describe property here","type":["number","null"]})"},
        {"won", R"({"description":"TODO: describe property here","type":["boolean","null"]})"},
        {"team",
         R"({"description":"TODO: describe property here","type":"object","properties":{"id":{"description":"TODO: describe property here","type":["string","null"],"maxLength":128}}})"},
        {"cards", R"({"description":"TODO: describe property here"})"}};
    for (const auto& [key, expected] : properties)
        EXPECT_EQ(Json::Write(schema.At("properties").AsDictionary().At(key)), expected) << key;
}

using Collector = ConnectedTest;

TEST_F(Collector, GetsTheEventsOfAnEarlierRunOneByOneDespiteAFailure) {
    Connect();
    const std::string uri = m_server.Url() + "analytics/events";
    const std::filesystem::path store = DataFolder() / "events.jsonl";
    // Each emitter is dropped right after its Add, so the events live on only in the store, where
    // the second joins the first.
    for (const int n : {1, 2}) Make<KW::Emitter>(uri, store)->Add({{"n", n}});

    m_server.Control("fail", {{"match", "analytics/events"}});
    const auto emitter = Make<KW::MicrothreadEmitter>(uri, store);
    Spawn<Component>()->StartRoutine(emitter->EmitLoop());
    StepSeconds(5);
    // The failed request costs one error and no event: the loop tries again, so both arrive and
    // the store ends empty.
    EXPECT_EQ(TakeErrors("requeuing"), 1);
    EXPECT_EQ(KW::JsonLines::Read(m_server.DataDir() / "analytics-events.jsonl").size(), 2u);
    EXPECT_TRUE(KW::JsonLines::Read(store).empty());
}

TEST_F(Collector, AnEmitterIsSendingOnlyUntilTheCollectorAnswers) {
    Connect();
    const std::filesystem::path store = DataFolder() / "events.jsonl";
    const auto emitter = Make<KW::MicrothreadEmitter>(m_server.Url() + "analytics/events", store);
    m_server.Control("delay", {{"match", "analytics/events"}});
    emitter->Add({{"n", 1}});
    Spawn<Component>()->StartRoutine(emitter->EmitLoop());
    Step(3);
    EXPECT_TRUE(emitter->IsSending());
    // The event leaves the store only after the answer, so a run that ended during the request
    // would still have it on disk.
    EXPECT_EQ(KW::JsonLines::Read(store).size(), 1u);

    m_server.Control("release");
    Step(2);
    EXPECT_FALSE(emitter->IsSending());
    EXPECT_TRUE(KW::JsonLines::Read(store).empty());
}

TEST_F(Collector, TheInstallReferrerReachesTheGameServer) {
    Connect();
    SignIn();
    m_server.Control("handler", {{"id", "recordInstallReferrer"}});
    EXPECT_TRUE(Complete(Make<KW::Server::RecordInstallReferrer>("poster")));
    EXPECT_EQ(RequestsTo("api/recordInstallReferrer").at(0).fields.Get("install_referrer"), "poster");
}

}  // namespace
}  // namespace Tests
