/*
 * Runs the storage client against a live local server, covering uploads, reads, size queries,
 * paged listings and wrongly signed requests. The callbacks note what they are told in one shared
 * list, which Heard waits on, hands over and empties. A test must therefore collect the answers of
 * one batch before it starts the next.
 */
#include <gmock/gmock.h>

#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/Workers.h"
#include "framework/core/http/AmazonS3.h"
#include "tests/support/framework/FrameworkTest.h"
#include "tests/support/framework/TestServer.h"

namespace Brim::LocalServer {
namespace {

using KW::AmazonS3;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

/// The client's storage component, against the local server's storage service.
class StorageBucket : public Tests::FrameworkTest {
protected:
    StorageBucket() {
        m_bucket->m_urlBase = m_server.Url() + "storage/photos/";
        m_bucket->m_bucket = "photos";
        m_bucket->m_accessKeyID = StorageKeyInEnvironment::kKeyId;
        m_bucket->m_secretKey = StorageKeyInEnvironment::kSecret;
        m_bucket->m_requireServerTime = false;
    }

    // Exchanges and worker jobs finish before the frame steps, so waiting by frames does not run
    // ahead of work still under way.
    void StepFrame() override {
        Engine::HttpExchange::WaitForAll();
        Engine::Workers::WaitForAll();
        FrameworkTest::StepFrame();
    }

    /// A callback that notes its arguments.
    template <class Signature>
    Signature Note() {
        // Each answer becomes one JSON array, such as ["shots/a.png",7] from HeadFile, so
        // callbacks of different shapes share a list.
        return {m_bucket, [this](const auto&... results) {
                    m_heard.push_back(Engine::Json::Write(Engine::List{Engine::Value(results)...}));
                }};
    }

    /// What the callbacks of the operations started since the last call were told, once all have answered.
    std::vector<std::string> Heard(size_t count) {
        EXPECT_TRUE(StepUntil([&] { return m_heard.size() >= count; }, 30));
        return std::exchange(m_heard, {});
    }

    // Members are built in this order, so the key exists before the server does and outlives it.
    StorageKeyInEnvironment m_storageKey;
    TestServer m_server;
    Engine::Handle<AmazonS3> m_bucket = Spawn<AmazonS3>();
    std::vector<std::string> m_heard;
};

// The analyser supposes that a live handle may hold a null pointer, which no handle does.
// NOLINTBEGIN(clang-analyzer-core.CallAndMessage)
TEST_F(StorageBucket, KeepsUploadedFilesAndServesThemBack) {
    // The length is given because of the null byte: 3 + 1 + 3 = 7, where a plain literal would end
    // after pix.
    const std::string pixels("pix\0els", 7);
    m_bucket->PutFile("shots/a.png", pixels, Note<AmazonS3::S3Callback>());
    m_bucket->PutFile("shots/b.txt", "words", Note<AmazonS3::S3Callback>());
    m_bucket->PutFile("shotsb/c.txt", "other folder", Note<AmazonS3::S3Callback>());
    EXPECT_EQ(Heard(3).size(), 3u);
    m_server.Restart();
    m_bucket->m_urlBase = m_server.Url() + "storage/photos/";

    m_bucket->GetFile("shots/a.png", Note<AmazonS3::S3Callback>());
    m_bucket->HeadFile("shots/a.png", Note<AmazonS3::HeadCallback>());
    m_bucket->HeadFile("shots/missing.png", Note<AmazonS3::HeadCallback>());
    EXPECT_THAT(Heard(3),
                UnorderedElementsAre(R"([true,"pix\u0000els"])", R"(["shots/a.png",7])", R"(["shots/missing.png",0])"));

    // A limit of 1 cuts the page after a.png, so the answer ends in true; the next call resumes
    // after that key. shotsb/c.txt shares the letters but not the folder.
    m_bucket->ListFiles("shots", Note<AmazonS3::ListCallback>(), 1);
    EXPECT_THAT(Heard(1), ElementsAre(R"(["shots/",["shots/a.png"],true])"));
    m_bucket->ListFiles("shots/", Note<AmazonS3::ListCallback>(), 1000, "shots/a.png");
    EXPECT_THAT(Heard(1), ElementsAre(R"(["shots/",["shots/b.txt"],false])"));
}

TEST_F(StorageBucket, RefusesRequestsNotSignedWithTheConfiguredKey) {
    const char* const kKeyId = StorageKeyInEnvironment::kKeyId;
    const char* const kSecret = StorageKeyInEnvironment::kSecret;
    for (const auto& [keyId, secret] : {std::pair{kKeyId, "guessed"}, {"other-key", kSecret}}) {
        m_bucket->m_accessKeyID = keyId;
        m_bucket->m_secretKey = secret;
        m_bucket->PutFile("a.png", "pixels", Note<AmazonS3::S3Callback>());
        // The refused upload reports three times, and this wait gives its repeats time to happen.
        // With one answer each from GetFile and HeadFile that makes five.
        StepSeconds(11);
        m_bucket->GetFile("a.png", Note<AmazonS3::S3Callback>());
        m_bucket->HeadFile("a.png", Note<AmazonS3::HeadCallback>());
        EXPECT_THAT(Heard(5), UnorderedElementsAre(R"([false,"pixels"])", R"([false,"pixels"])", R"([false,"pixels"])",
                                                   R"([false,""])", R"(["",0])"))
            << keyId;
        EXPECT_EQ(TakeErrors("Error sending"), 5) << keyId;
    }

    m_bucket->m_accessKeyID = kKeyId;
    m_bucket->m_secretKey = kSecret;
    m_bucket->HeadFile("a.png", Note<AmazonS3::HeadCallback>());
    // The name with size 0 means an accepted request for a file that does not exist, so no refused
    // upload was stored. A refused request gives an empty name.
    EXPECT_THAT(Heard(1), ElementsAre(R"(["a.png",0])"));
}
// NOLINTEND(clang-analyzer-core.CallAndMessage)

}  // namespace
}  // namespace Brim::LocalServer
