/*
 * Runs the position lookup and the public address lookup against a canned HTTP server. A test
 * queues answers, steps some frames, then compares the result and the exact list of request
 * targets. Answers are handed out in the order the requests arrive, so the queue has to follow the
 * order in which the services are asked.
 */
#include <gmock/gmock.h>

#include "engine/net/HttpExchange.h"
#include "engine/platform/Preferences.h"
#include "framework/core/TaskManager.h"
#include "framework/core/location/GPSController.h"
#include "framework/core/location/GeoIP.h"
#include "framework/core/location/LocationServices.h"
#include "framework/core/utils/NetworkUtils.h"
#include "tests/support/engine/CannedHttpServer.h"
#include "tests/support/framework/FrameworkTest.h"

using namespace KW;
using Engine::Vector2;
using testing::ElementsAre;

namespace {

class LocationTest : public Tests::FrameworkTest {
protected:
    // Members are built before this body runs, so the server's address is ready here, and the host
    // is switched before a test body can start a request.
    LocationTest() { LocationServices::Get().UseHost(m_services.Url()); }

    // Waiting for open exchanges before the frame makes their replies available to it. Without
    // this the fixed step counts in the tests would depend on how fast the network happens to be.
    void StepFrame() override {
        Engine::HttpExchange::WaitForAll();
        FrameworkTest::StepFrame();
    }

    Engine::Handle<GPSController> Locate() {
        const auto gps = Spawn<GPSController>();
        Step(30);
        return gps;
    }

    std::vector<std::string> Asked() const {
        std::vector<std::string> targets;
        for (const auto& request : m_services.Requests()) targets.push_back(request.target);
        return targets;
    }

    Tests::CannedHttpServer m_services;
};

}  // namespace

// Three position services are tried. The first answers 0, 0 and the second a latitude of 91,
// beyond the limit of 90, so both are passed over; the third is accepted although its numbers are
// texts.
TEST_F(LocationTest, AsksEachServiceUntilOneIsPlausibleAndKeepsTheAnswer) {
    m_services.Answer(200, "203.0.113.9\n");
    m_services.Answer(200, R"({"data":{"geo":{"latitude":0,"longitude":0}}})");
    m_services.Answer(200, R"({"latitude":91,"longitude":5})");
    m_services.Answer(200, R"({"lat":"51.5","lng":"-0.25"})");
    EXPECT_EQ(Locate()->GetStatus(), GPSController::eStatus::SUCCESSFUL_IP);
    EXPECT_THAT(Asked(), ElementsAre("/ip", "/geo.json?host=203.0.113.9", "/json/203.0.113.9",
                                     "/get_json.php?ip=203.0.113.9&position=true"));

    // Preferences have to be saved before the restart for the answer to outlive it. Nothing is
    // queued for the second lookup, so its position can come only from the cache. Longitude is the
    // x of the vector.
    Engine::Preferences::Save();
    RestartEngine();
    const auto offline = Locate();
    EXPECT_EQ(offline->GetStatus(), GPSController::eStatus::SUCCESSFUL_CACHED);
    EXPECT_EQ(offline->GetLonLat(), Vector2(-0.25f, 51.5f));
    EXPECT_EQ(GeoIP::Instance()->GetExternalIP(), "203.0.113.9");
}

TEST_F(LocationTest, StopsAtTheFirstGoodAnswer) {
    m_services.Answer(200, "2001:db8::1");
    m_services.Answer(200, R"({"data":{"geo":{"latitude":40.5,"longitude":-74}}})");
    EXPECT_EQ(Locate()->GetLonLat(), Vector2(-74, 40.5f));
    EXPECT_THAT(Asked(), ElementsAre("/ip", "/geo.json?host=2001:db8::1"));
}

// A page instead of an address leaves the host empty in the later targets. The status 500 reply is
// refused although its body alone would be a plausible position.
TEST_F(LocationTest, FailsQuietlyOnNonsense) {
    m_services.Answer(200, "<html>Sign in to the hotel network</html>");
    m_services.Answer(200, R"({"data":[]})");
    m_services.Answer(500, R"({"latitude":1,"longitude":1})");
    m_services.Answer(200, R"({"lat":null,"lng":"3"})");
    EXPECT_EQ(Locate()->GetStatus(), GPSController::eStatus::FAILED);
    EXPECT_EQ(GeoIP::Instance()->GetStatus(), GeoIP::eStatus::FAILED);
    EXPECT_THAT(Asked(), ElementsAre("/ip", "/geo.json?host=", "/json/", "/get_json.php?position=true"));
}

TEST_F(LocationTest, AFakePositionNeedsNoLookup) {
    const auto gps = Spawn<GPSController>();
    gps->m_useFakeGPS = true;
    Step(10);
    EXPECT_TRUE(gps->GetSuccessful());
    EXPECT_THAT(Asked(), ElementsAre("/ip"));
}

TEST_F(LocationTest, LearnsThePublicAddressInTheBackground) {
    m_services.Answer(200, "203.0.113.9\r\n");
    // Passing true must not send a request: if it did, the address would be known five frames
    // later and the second call could not return an empty text. The call with false sends the one
    // request.
    for (const bool forceUseCached : {true, false}) {
        EXPECT_EQ(NetworkUtils::GetPublicIP(forceUseCached), "");
        Step(5);
    }
    EXPECT_EQ(NetworkUtils::GetPublicIP(false), "203.0.113.9");
    Step(5);
    EXPECT_THAT(Asked(), ElementsAre("/ip"));
}

TEST_F(LocationTest, TakesOnlyAnAddressForThePublicOne) {
    // Five characters and 43 zeros make 48, which is still accepted; the row with one more zero
    // makes 49 and is refused.
    const std::string colonForm = "fe80:" + std::string(43, '0');
    for (const auto& [answer, isAddress] : {std::pair<std::string, bool>{"203.0.113.9", true},
                                            {"2001:db8::1", true},
                                            {"::ffff:192.0.2.1", true},
                                            {colonForm, true},
                                            {colonForm + "0", false},
                                            {"1.2.3", false},
                                            {"1.2.3.4.5", false},
                                            {"1234.1.1.1", false},
                                            {"12345::1", false},
                                            {"2001:", false},
                                            {"fe80::1%eth0", false},
                                            {"<html>Sign in</html>", false}}) {
        m_services.Answer(200, answer);
        std::string taken;
        // The callback writes through a pointer to the local, so the fetch has to finish within
        // the steps below, before the local goes out of scope.
        TaskManager::RunOnMainThread(NetworkUtils::FetchPublicIP(
            Engine::Callback<std::string>::Unowned([out = &taken](const std::string& address) { *out = address; })));
        Step(5);
        EXPECT_EQ(taken, isAddress ? answer : "") << answer;
    }
}

TEST_F(LocationTest, AsksForThePublicAddressOnceAtATimeAndAgainAfterAFailure) {
    // A page that shows the address asks on every frame while it is unknown.
    m_services.Answer(500, "");
    // Three calls come before a frame is stepped, and the one target below shows that a request
    // under way holds back the others.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(NetworkUtils::GetPublicIP(), "");
    Step(5);
    EXPECT_THAT(Asked(), ElementsAre("/ip"));

    m_services.Answer(200, "203.0.113.9\n");
    EXPECT_EQ(NetworkUtils::GetPublicIP(), "");
    Step(5);
    EXPECT_EQ(NetworkUtils::GetPublicIP(), "203.0.113.9");
    EXPECT_THAT(Asked(), ElementsAre("/ip", "/ip"));
}
