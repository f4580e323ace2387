/*
 * Drives game data from its sources into the entries that read it: the assets built into the game,
 * the envelope cached in the preferences and the server's pushes. An envelope pairs a version with
 * compressed JSON; the tests put such envelopes in one of those places, then look at the entry,
 * its version, the cache and the reported errors. Files and preferences have to be in place before
 * the load that reads them. One fixture boots against a test server, the other works without a
 * connection.
 */
#include <gmock/gmock.h>

#include "engine/core/Json.h"
#include "engine/net/Workers.h"
#include "engine/platform/Preferences.h"
#include "framework/core/encoding/Encryption.h"
#include "framework/core/encoding/SubstitutionCipher.h"
#include "framework/server/GameDataAhead.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LinearKeyValueGraph.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerSettingParams.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/ConnectedTest.h"

namespace KW {
namespace {

using namespace Engine;
using Server::GenericServerTransactionLogic;

class SampleParams : public GameParams<SampleParams> {
public:
    SampleParams() : GameParams("sample") {}
    void Serialise(DictSerialiser& serialiser) override { serialiser.Serialise("text", text); }

    std::string text = "default";
};

KW_REGISTER_PARAMS(SampleParams);

/// Changes what it was given once it has read it, as an entry that keeps parts of its data may.
class TallyParams : public GameParams<TallyParams> {
public:
    TallyParams() : GameParams("tally") {}
    void Serialise(DictSerialiser& serialiser) override { serialiser.Serialise("count", count); }
    void ReadGameData(const Dictionary& data) override {
        GameParams::ReadGameData(data);
        // Set works on a const Dictionary, so this reaches the data that was passed in. A count of
        // 1 leaves 2 behind, and a later read that got the same tree would see 2.
        data.Set("count", count + 1);
    }

    int count = 0;
};

KW_REGISTER_PARAMS(TallyParams);

constexpr const char* kCacheKey = "GameData:sample";

// The data becomes JSON and is then compressed, so a reader undoes the steps in the opposite
// order. The cohort key is written even for a null cohort, as data without that key is refused.
Dictionary Envelope(int version, const std::string& text, const Value& cohort = {}) {
    const Dictionary data{{"text", text}, {"segment", 0}, {"cohort", cohort}};
    return {{"version", version}, {"data", Encryption::Compress(Json::Write(data))}};
}

// Writes the version into the index as well as into both envelopes. The stored segment picks
// between them: 0 gives "even" and 3 gives "odd".
void BuildIn(int version) {
    Tests::WriteAsset("Params/versions.json", Json::Write(Dictionary{{"sample", Dictionary{{"v", version}}}}));
    Tests::WriteAsset("Params/sample.json", Json::Write(List{Envelope(version, "even"), Envelope(version, "odd")}));
}

/// The game's own list of entries names the game's entries too, which this layer does not know: these tests build in
/// the framework's part of it.
void BuildInTheFrameworksEntries() {
    Tests::WriteAsset("GameParams.xml",
                      "<Object><SubstitutionCipher/><Encryption/><AesEncryption/><ServerGameParams/></Object>");
}

class GameData : public Tests::ConnectedTest {
protected:
    void Boot() {
        BuildInTheFrameworksEntries();
        Connect();
        LoadGameData();
    }
    void PushSample(const Value& envelope) { Push("setGameData", {{"data", Dictionary{{"sample", envelope}}}}); }
    /// Returns the versions that the request reported.
    Dictionary AskForGameData() {
        // The versions go into the transaction before it is completed, since they have to travel
        // with the request.
        const auto logic = Make<GenericServerTransactionLogic>("getGameParams", GenericServerTransactionLogic::NONE);
        ServerGameParams::Instance()->SerialiseDataVersions("data_versions", logic->GetDataWriter());
        EXPECT_TRUE(Complete(logic));
        return RequestsTo("api/getGameParams").back().fields.At("data_versions").AsDictionary();
    }
};

TEST_F(GameData, PushedDataIsCachedAndReadAgainAfterARestart) {
    // The id appears twice, and the 30000 expected below shows that the first one counts.
    const List timeouts{Dictionary{{"id", "slow"}, {"timeout", 30000}}, Dictionary{{"id", "slow"}, {"timeout", 1}}};
    const Value version =
        m_server.Control("gamedata", {{"id", "server_settings"}, {"set", Dictionary{{"handler_timeouts", timeouts}}}})
            .At("version");
    Boot();
    EXPECT_EQ(ServerSettingParams::GetHanderTimeout("slow"), 10000);
    AskForGameData();
    EXPECT_EQ(ServerSettingParams::GetHanderTimeout("slow"), 30000);
    // Written out before the engine restarts, so that the second boot can find the pushed
    // settings.
    Preferences::Save();

    RestartEngine();
    EXPECT_EQ(ServerSettingParams::GetHanderTimeout("slow"), 10000);
    Boot();
    EXPECT_EQ(ServerSettingParams::GetHanderTimeout("slow"), 30000);
    EXPECT_EQ(ServerSettingParams::GetHanderTimeout("Slow"), 10000);
    EXPECT_EQ(AskForGameData().At("server_settings"), version);

    // Clear makes the next request report version -1, while the timeouts already read keep their
    // values.
    ServerGameParams::Instance()->Clear();
    EXPECT_EQ(ServerSettingParams::GetHanderTimeout("slow"), 30000);
    EXPECT_EQ(AskForGameData().At("server_settings"), Value(-1));
}

TEST_F(GameData, TheNewerOfCacheAndBuiltInWinsWhetherItsDataWasDecodedAheadOrNot) {
    struct Case {
        std::string cache;
        int builtIn, segment;
        std::string text;
        int version, errors = 0;
        /// What the decoding ahead takes: the data of the envelope that the read takes first.
        std::optional<std::string> ahead;
    };
    const auto cached = [](int version) { return Json::Write(Envelope(version, "cached")); };
    const auto data = [](const std::string& text) { return Envelope(1, text).At("data").AsText(); };
    // A cache of equal version beats the built-in data: 5 against 5 reads "cached", 5 against 6
    // reads "even". Built-in version 0 counts as none, leaving "default" and -1. A cache that
    // cannot be parsed is passed over without an error; one that parses as version 9 but holds
    // damaged data is chosen first, costs one error and gives way to the built-in 5.
    const std::vector<Case> cases{{"", 5, 0, "even", 5, 0, data("even")},
                                  {"", 5, 3, "odd", 5, 0, data("odd")},
                                  {"", 0, 0, "default", -1, 0, std::nullopt},
                                  {cached(7), 5, 0, "cached", 7, 0, data("cached")},
                                  {cached(5), 5, 0, "cached", 5, 0, data("cached")},
                                  {cached(5), 6, 0, "even", 6, 0, data("even")},
                                  {"{cut off", 5, 0, "even", 5, 0, data("even")},
                                  {R"({"version":9,"data":"damaged"})", 5, 0, "even", 5, 1, "damaged"}};
    // Decoded ahead while the boot reads (first, while no tree of these texts is kept), decoded ahead and finished
    // before it reads, or not at all.
    for (const std::string ahead : {"racing", "finished", "none"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(ahead + " " + c.cache);
            RestartEngine();
            BuildIn(c.builtIn);
            Preferences::SetString(kCacheKey, c.cache);
            Preferences::SetInt("GameDataSegment", c.segment);
            EXPECT_EQ(GameDataAhead::StartUpData("sample", c.segment, c.builtIn), c.ahead);
            if (ahead != "none") GameDataAhead::PrepareStartUp();
            if (ahead == "finished") Workers::WaitForAll();
            Boot();

            EXPECT_EQ(SampleParams::Instance()->text, c.text);
            EXPECT_EQ(SampleParams::Instance()->GetGameDataVersion(), c.version);
            // The cache ends up with the version that was read, even if it came from the assets.
            // If nothing was read, it is empty and gives -1.
            EXPECT_EQ(DictReader(Preferences::GetString(kCacheKey)).Read("version", -1), c.version);
            EXPECT_EQ(TakeErrors("Exception reading game data sample - "), c.errors);
        }
    }
}

TEST_F(GameData, APushRaisesItsEventsAroundTheKnownEntriesAndRecordsCohorts) {
    Boot();
    const auto owner = ServerGameParams::Instance();
    std::vector<std::string> events;
    owner->m_preReadEvent.Add(&m_owner, [&] { events.push_back("pre"); });
    owner->m_paramsUpdatedEvent.Add(
        &m_owner, [&](const Handle<ServerGameParamsEntry>& entry) { events.push_back(entry->GetGameDataId()); });
    owner->m_postReadEvent.Add(&m_owner, [&] { events.push_back("post"); });
    const Dictionary scrambled = Envelope(2, "secret", "b");
    scrambled.Set("format", 1);
    // The cipher goes over text that Envelope has already compressed, so format 1 has to be
    // deciphered before it is decompressed.
    scrambled.Set("data", SubstitutionCipher::Encrypt(scrambled.At("data").AsText()));

    const Dictionary data{{"server_settings", Envelope(1, "", "a2")}, {"unknown", 1}, {"sample", scrambled}};
    Push("setGameData", {{"segment", 4}, {"data", data}});

    EXPECT_THAT(events, testing::ElementsAre("pre", "server_settings", "sample", "post"));
    EXPECT_EQ(Preferences::GetInt("GameDataSegment"), 4);
    // The segment is the argument 3, not the pushed 4 nor the envelope's 0, while the cohort comes
    // from the data read.
    EXPECT_EQ(Json::Write(SampleParams::Instance()->WriteGameData(3)), R"({"text":"secret","segment":3,"cohort":"b"})");
    Dictionary cohorts;
    ServerGameParams::AddCohortParams(cohorts);
    EXPECT_EQ(cohorts.At("cohorts_all"), Value("sample=b,server_settings=a2"));

    PushSample(Envelope(3, "", ""));
    // The assignment empties the dictionary before the call fills it. The empty cohort just pushed
    // takes sample out of the result.
    ServerGameParams::AddCohortParams(cohorts = {});
    EXPECT_EQ(Json::Write(cohorts), R"({"cohort_server_settings":"a2","cohorts_all":"server_settings=a2"})");
}

TEST_F(GameData, TheSameEnvelopeReadsTheSameAgainWhateverAnEntryDidWithItsData) {
    const Dictionary envelope{{"version", 1}, {"data", Encryption::Compress(R"({"segment":0,"cohort":"","count":1})")}};
    Boot();
    for (int read = 0; read < 2; ++read) {
        Push("setGameData", {{"data", Dictionary{{"tally", envelope}}}});
        EXPECT_EQ(TallyParams::Instance()->count, 1) << "read " << read;
    }
    RestartEngine();
    Boot();
    Push("setGameData", {{"data", Dictionary{{"tally", envelope}}}});
    EXPECT_EQ(TallyParams::Instance()->count, 1);
}

TEST_F(GameData, ABadEnvelopeClearsTheCacheAndTheVersion) {
    Boot();
    const Dictionary unknownFormat = Envelope(2, "new");
    unknownFormat.Set("format", 2);
    const Dictionary noCohort{{"version", 2}, {"data", Encryption::Compress(R"({"segment":0})")}};
    for (const Value& envelope : {Value(unknownFormat), Value(noCohort), Value("text")}) {
        // A good envelope goes first in each round, so that there is a cached text and a version 1
        // for the bad one to clear. The text it set remains.
        PushSample(Envelope(1, "good"));
        PushSample(envelope);
        EXPECT_EQ(TakeErrors("Exception reading game data sample - "), 1);
        EXPECT_FALSE(Preferences::HasKey(kCacheKey));
        EXPECT_EQ(SampleParams::Instance()->GetGameDataVersion(), -1);
        EXPECT_EQ(SampleParams::Instance()->text, "good");
    }
    EXPECT_EQ(TakeErrors("Unknown params encryption format: 2"), 1);
}

using OfflineGameData = Tests::FrameworkTest;

TEST_F(OfflineGameData, BuiltInDataLoadsWithoutAFrameAndLeavesTheCacheAlone) {
    BuildInTheFrameworksEntries();
    BuildIn(5);
    // Version 7 is newer than the built-in 5 and would win in a connected boot, so "even" shows
    // that the cache is not used.
    const std::string cache = Json::Write(Envelope(7, "cached"));
    Preferences::SetString(kCacheKey, cache);

    EXPECT_TRUE(ServerGameParams::LoadBuiltIn()->IsInitialised());
    EXPECT_EQ(SampleParams::Instance()->text, "even");
    Step(2);
    EXPECT_EQ(SampleParams::Instance()->text, "even");
    EXPECT_EQ(Preferences::GetString(kCacheKey), cache);
}

TEST_F(OfflineGameData, AnEntryThatTheAssetListsIsNotAddedAgain) {
    // The entry sits one object below ServerGameParams and still counts as listed. The next asset
    // has it at both depths, which is reported as one duplicate.
    Tests::InstantiateXml("<Object><ServerGameParams/><Object><SampleParams/></Object></Object>");
    EXPECT_EQ(SceneObject::FindAll<SampleParams>().size(), 1u);
    Tests::InstantiateXml("<Object><ServerGameParams/><SampleParams/><Object><SampleParams/></Object></Object>");
    EXPECT_EQ(TakeErrors("Duplicate params for sample"), 1);
}

TEST_F(OfflineGameData, ALinearGraphMapsBothWays) {
    DictReader reader(R"({"xp":[{},{"key":10,"val":100},{"key":20,"val":400}],"short":[{}]})");
    LinearKeyValueGraph graph;
    graph.Serialise("xp", reader);
    // The empty point stands for key 0 and value 0. Between points the value is interpolated: 15
    // lies halfway from 10 to 20 and gives 250, halfway from 100 to 400. Past the last point it
    // stays at 400.
    for (const auto& [key, value] : {std::pair{5, 50}, {-5, -50}, {15, 250}, {25, 400}})
        EXPECT_EQ(graph.Evaluate(key), value);
    // Keys are cut to whole numbers towards zero: 55 lies at 5.5 and gives 5, -55 gives -5, and
    // 399 falls just short of 20 and gives 19.
    for (const auto& [value, key] : {std::pair{55, 5}, {-55, -5}, {399, 19}, {500, 20}})
        EXPECT_EQ(graph.CalculateKey(value), key);

    graph.Serialise("short", reader);
    EXPECT_EQ(TakeAssertions("Not enough key frames short = 1"), 1);
}

}  // namespace
}  // namespace KW
