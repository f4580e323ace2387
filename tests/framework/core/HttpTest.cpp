/*
 * Sends real requests to a small local server with prepared answers, then checks both what the
 * caller gets back and what the server received. Send only starts an exchange: its result arrives
 * with a later frame, so the tests step the engine before they look. The Bucket tests build on the
 * same fixture and point the storage component at that server. Other tests need no server and
 * check URLs and a signature against fixed text.
 */
#include <gmock/gmock.h>

#include "engine/core/Format.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "engine/net/Workers.h"
#include "engine/platform/Compression.h"
#include "engine/platform/Files.h"
#include "engine/platform/OpenUrl.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/http/AmazonS3.h"
#include "framework/core/http/BucketSigner.h"
#include "framework/core/http/HttpEncoder.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/core/http/HttpRequestSniffer.h"
#include "framework/core/http/HttpUtils.h"
#include "tests/support/engine/CannedHttpServer.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

using namespace Engine;
using testing::ElementsAre;

class Http : public Tests::FrameworkTest {
protected:
    // Lets the exchanges and the workers finish before the frame runs, so that the frame finds
    // their results. Without the waits, the number of steps a request needs would depend on the
    // timing of threads.
    void StepFrame() override {
        HttpExchange::WaitForAll();
        Workers::WaitForAll();
        FrameworkTest::StepFrame();
    }
    // Checks on the way that a request is never done straight after Send, even if the server
    // answers at once, and needs just one step.
    Ref<HttpRequest> Finish(const Ref<HttpRequest>& request) {
        request->Send();
        EXPECT_FALSE(request->IsDone());
        Step();
        EXPECT_TRUE(request->IsDone());
        return request;
    }
    Ref<HttpRequest> Get() { return Finish(Make<HttpRequest>(m_server.Url())); }

    Tests::CannedHttpServer m_server;
};

TEST_F(Http, TheMethodFollowsTheBodyAndARequestOutlivesItsCaller) {
    Get();
    Finish(Make<HttpRequest>(m_server.Url(), "body"));
    // Nothing here keeps this request, yet it must still reach the server. A method that is given
    // wins; otherwise a body makes it a POST and no body a GET.
    Make<HttpRequest>(m_server.Url(), std::nullopt, "DELETE")->Send();
    Step();
    std::vector<std::string> methods;
    for (const auto& request : m_server.Requests()) methods.push_back(request.method);
    EXPECT_THAT(methods, ElementsAre("GET", "POST", "DELETE"));
}

TEST_F(Http, AnErrorStatusKeepsItsBodyAndHeaders) {
    m_server.Answer(403, "why", {"X-Reason: secret"});
    const auto request = Get();
    EXPECT_TRUE(request->HasError());
    EXPECT_EQ(request->Status(), 403);
    EXPECT_EQ(request->Text(), "why");
    EXPECT_EQ(request->GetResponseHeader("x-reason"), "secret");
    EXPECT_FALSE(request->GetResponseHeaders("absent"));
    // Both times come from the engine's clock, which moved by one frame between sending and
    // receiving.
    EXPECT_NEAR(request->RecvTS() - request->SendTS(), FrameTime, 0.001);
}

TEST_F(Http, ARefusedConnectionHasNoStatusAndATimeoutReadsAs408) {
    const auto refused = Finish(Make<HttpRequest>(Tests::CannedHttpServer::DeadUrl()));
    EXPECT_TRUE(refused->HasError());
    // Without any reply the status stays 0, which no server sends. A timeout is reported as 408
    // instead, although no server sent that either.
    EXPECT_EQ(refused->Status(), 0);

    m_server.NeverAnswer();
    const auto slow = Make<HttpRequest>(m_server.Url());
    slow->SetConnectTimeout(999);
    EXPECT_EQ(Finish(slow)->Status(), 408);
    EXPECT_EQ(slow->Error(), "Request timeout");
}

TEST_F(Http, WhileSniffingEveryExchangeIsWrittenDown) {
    // The file goes on a desktop when there is one, so the home is the test's own folder here.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // The old value was copied first, since setenv may invalidate the pointer that getenv gave.
    // The guard below puts it back however the test ends, because the environment is shared by the
    // whole process.
    setenv("HOME", DataFolder().c_str(), 1);
    const ScopeGuard restore([&] { setenv("HOME", home.c_str(), 1); });

    Get();
    EXPECT_FALSE(std::filesystem::exists(HttpRequestSniffer::LogFile()));

    HttpRequestSniffer::SetSniffing(true);
    m_server.Answer(200, "pong");
    Finish(Make<HttpRequest>(m_server.Url(), "ping"));
    Finish(Make<HttpRequest>(Tests::CannedHttpServer::DeadUrl()));
    // A failed exchange is logged with status 0 and no byte count, and a request without a body
    // leaves out the line for it.
    EXPECT_EQ(ReadFile(HttpRequestSniffer::LogFile()),
              Format("SEND: POST {0}\nping\n\nRECV: Status 200 (4 bytes)\npong\n\n\n"
                     "SEND: GET {1}\n\nRECV: Status 0\n\n\n",
                     m_server.Url(), Tests::CannedHttpServer::DeadUrl()));
}

TEST_F(Http, OnlyABodyThatIsAnnouncedAsGzipAndLooksLikeItIsInflated) {
    const std::string packed = Deflate(eCompression::Gzip, "hello");
    m_server.Answer(200, packed, {"content-encoding: GZIP"});
    EXPECT_EQ(Get()->Text(), "hello");
    // The same bytes without the header must come through still packed, as the caller may have
    // asked for a gzip file.
    m_server.Answer(200, packed);
    EXPECT_EQ(Get()->Bytes(), packed);
    m_server.Answer(200, "plain", {"Content-Encoding: gzip"});
    EXPECT_EQ(Get()->Text(), "plain");
    // Twelve bytes keep the ten-byte gzip header, so the body passes for gzip and then fails to
    // unpack. That is an error, unlike the plain body above, which is handed on as it is.
    m_server.Answer(200, packed.substr(0, 12), {"Content-Encoding: gzip"});
    EXPECT_TRUE(Get()->HasError());
}

TEST_F(Http, UrlsAreBuiltAndTakenApart) {
    using namespace HttpUtils;
    EXPECT_EQ(HttpEncoder::UrlEncode("a b/c:\u00e9"), "a%20b%2Fc%3A%C3%A9");
    EXPECT_EQ(HttpEncoder::UrlEncode("a b/c:d", true), "a%20b/c:d");
    // The last argument turns http into https. In a query a space becomes "+", where UrlEncode
    // writes %20, so a real plus has to become %2B.
    EXPECT_EQ(MakeURL("http://h", {{"a", "1 +"}, {"b", "&"}}, true), "https://h?a=1+%2B&b=%26");
    // A repeated name joins its values with a comma, ";" separates like "&", and a value starts
    // after the first "=", so b is "x=y". A name without "=" gets an empty value, and pieces
    // without a name are dropped.
    EXPECT_EQ(DecodeQueryParameters("x?a=1&a=2;b=x=y&&c&=="), (Parameters{{"a", "1,2"}, {"b", "x=y"}, {"c", ""}}));
    // Besides these three codes of the 400s, the 5xx range can be retried; 499 and 600 below mark
    // its edges.
    for (int status : {408, 425, 429, 500, 599}) EXPECT_TRUE(IsRequestRetryable(status)) << status;
    for (int status : {404, 409, 430, 499, 600}) EXPECT_FALSE(IsRequestRetryable(status)) << status;
}

TEST_F(Http, LinksThatNoAppTakesGoToTheSystem) {
    std::vector<std::string> opened;
    // The handler stands in for the system: it notes the link and returns true, so no browser or
    // mail program opens.
    SetUrlHandler([&](const std::string& url) { return opened.push_back(url), true; });
    HttpUtils::SetFacebookHost("social.invalid");
    HttpUtils::OpenWebPage("https://social.invalid/brim/");
    HttpUtils::ComposeEmail("a@b.invalid", "Hi there", "1+1");
    EXPECT_THAT(opened,
                ElementsAre("https://social.invalid/brim/", "mailto:a@b.invalid?subject=Hi%20there&body=1%2B1"));
}

class Bucket : public Http {
protected:
    Bucket() {
        m_bucket->m_urlBase = m_server.Url();
        m_bucket->m_bucket = "bucket";
        m_bucket->m_accessKeyID = "id";
        m_bucket->m_secretKey = "secret";
        // Lets requests go out at once. With the flag on they wait for the synced clock, as the
        // first test below shows.
        m_bucket->m_requireServerTime = false;
    }

    /// A callback that notes its arguments.
    template <class Signature>
    Signature Note() {
        // Packs however many arguments the callback gets into one JSON list, so a download that
        // worked reads as [true,"data"]. It is tied to m_bucket as its owner.
        return {m_bucket, [this](const auto&... results) { m_heard.push_back(Json::Write(List{Value(results)...})); }};
    }

    Handle<AmazonS3> m_bucket = Spawn<AmazonS3>();
    std::vector<std::string> m_heard;
};

// The analyser supposes that a live handle may hold a null pointer, which no handle does.
// NOLINTBEGIN(clang-analyzer-core.CallAndMessage)
TEST_F(Bucket, ADownloadWaitsForTheSyncedClockAndIsSigned) {
    m_bucket->m_requireServerTime = true;
    m_server.Answer(200, "data");
    m_bucket->GetFile("a/b.txt", Note<AmazonS3::S3Callback>());
    Step(3);
    EXPECT_TRUE(m_server.Requests().empty());

    Spawn<SyncedTime>();
    Step(2);
    EXPECT_THAT(m_heard, ElementsAre(R"([true,"data"])"));
    // The signature covers the date of the request, so it can be compared with fixed text only
    // because the test clock gives the same date on each run.
    EXPECT_EQ(m_server.Requests().at(0).headers.Find("Authorization"), "AWS id:o8nSs37Yf55ZR/hl6zbhIPHvDZw=");
    EXPECT_EQ(TakeAnalytics("amazon_s3_get").at(0).At("data_size"), Value(4));
}

TEST_F(Bucket, OnlyTheServicesOwn404MeansThatAFileIsAbsent) {
    // The reply announces 12 bytes but sends none, as is right for a HEAD request.
    m_server.AnswerWithBytes("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 12\r\n\r\n");
    m_server.Answer(404, "", {"x-amz-request-id: 1", "x-amz-id-2: 2"});
    for (int i = 0; i < 3; ++i) {
        m_bucket->HeadFile("f", Note<AmazonS3::HeadCallback>());
        Step();
    }
    // The second answer is a 404 that carries the service's own headers, so the file is known to
    // be absent: its name with size 0. By the third request the answers have run out and the
    // server's bare 404 counts as a failure, with an empty name and an error.
    EXPECT_THAT(m_heard, ElementsAre(R"(["f",12])", R"(["f",0])", R"(["",0])"));
    EXPECT_EQ(TakeErrors("Error sending HEAD request!"), 1);
}

TEST_F(Bucket, AListingGivesTheFilesOfTheFolder) {
    m_server.Answer(200,
                    "<R><Prefix>p/</Prefix><IsTruncated>true</IsTruncated><C><Key>p/a</Key></C><Key>q/b</Key></R>");
    m_server.Answer(200, "<R><Key>p/a");
    // 1000 is sent as max-keys, while 1001 leaves the parameter out.
    for (const int maxHits : {1000, 1001}) {
        m_bucket->ListFiles("p", Note<AmazonS3::ListCallback>(), maxHits, "k");
        Step(2);
    }
    // The folder "p" is asked for as "p/", and the key "q/b" outside it is left out. The second
    // answer breaks off in the middle, which gives a null list and not the one key that could be
    // read.
    EXPECT_THAT(m_heard, ElementsAre(R"(["p/",["p/a"],true])", R"(["p/",null,false])"));
    EXPECT_EQ(m_server.Requests().at(0).target, "/?prefix=p/&marker=k&max-keys=1000");
    EXPECT_EQ(m_server.Requests().at(1).target, "/?prefix=p/&marker=k");
}

TEST_F(Bucket, AnUploadIsTriedThreeTimesFiveSecondsApart) {
    m_bucket->PutFile("a.png", "data", Note<AmazonS3::S3Callback>());
    // Tries start at about 0, 5 and 10 seconds, so two have failed after 9. The 20 seconds that
    // follow leave room for a fourth, which must not come. The callback hears of each failure, not
    // just the last.
    StepSeconds(9);
    EXPECT_EQ(m_heard.size(), 2u);
    StepSeconds(20);
    EXPECT_EQ(m_heard, std::vector<std::string>(3, R"([false,"data"])"));
    EXPECT_EQ(TakeErrors("Error sending PUT request!  Status code: 404"), 3);
    EXPECT_THAT(m_server.Requests().at(0).HeaderNames(),
                ElementsAre("Host", "Accept", "User-Agent", "Authorization", "X-Amz-Content-SHA256", "content-length",
                            "x-amz-acl", "content-type", "X-Amz-Date"));
}
// NOLINTEND(clang-analyzer-core.CallAndMessage)

TEST(BucketSigner, AgreesWithAnIndependentVersion4Signature) {
    HttpHeaders headers;
    headers.Set("X-Amz-Date", "20270115T080000Z");
    headers.Set("X-Amz-Content-SHA256", "3a6eb0790f39ac87c94f3856b2dd2c5d110e6811602261a9a923d3bb23adc8b7");
    // The blanks matter: for signing, the outer ones are trimmed and the inner run becomes one
    // space.
    headers.Set("x-amz-acl", " a \t b ");
    // Host is set last but signed first, since the signed names are in lower case and sorted. The
    // first eight characters of X-Amz-Date go into the credential scope.
    headers.Set("Host", "b.invalid");
    EXPECT_EQ((BucketSigner{"id", "secret"}.Version4("PUT", "/a b/c.png", headers)),
              "AWS4-HMAC-SHA256 Credential=id/20270115/us-east-1/s3/aws4_request, "
              "SignedHeaders=host;x-amz-acl;x-amz-content-sha256;x-amz-date, "
              "Signature=803c2bd5c4bab771be7e619653a3aca00c7b09d1b9de4e44e642d57c38fac80c");
}

}  // namespace
}  // namespace KW
