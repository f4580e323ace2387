#include "engine/scene/Scene.h"
#include "framework/core/location/LocationServices.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"
#include "tests/support/framework/ConnectedTest.h"

namespace Tests {
namespace {

using namespace Engine;

/// The framework's sample game, on a server of its own.
class SampleGame : public ConnectedTest {
protected:
    void Start() {
        KW::LocationServices::Get().UseHost(m_server.Url());
        KW::Server::ServerSettings::OverrideHost(m_server.Url());
        Scenes::Load("SampleGame");
        ASSERT_TRUE(StepUntil([] {
            const auto server = KW::Server::ServerController::Instance();
            return server && server->IsLoggedIn();
        }));
        Settle();
    }
};

/// The first start makes an account; the next signs in to it, telling the textures that the driver reads, and each
/// then asks how the device fares.
TEST_F(SampleGame, SignsInWithTheTexturesThatTheDriverReadsAndThenAsksHowTheDeviceFares) {
    Start();
    EXPECT_EQ(RequestsTo("api/createAccount").size(), 1u);
    EXPECT_EQ(RequestsTo("api/getDevicePerformance").size(), 1u);
    RestartEngine();
    Start();
    const std::vector<WireRequest> logins = RequestsTo("api/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0].fields.Has("tex_comp"));
    EXPECT_EQ(RequestsTo("api/getDevicePerformance").size(), 2u);
}

}  // namespace
}  // namespace Tests
