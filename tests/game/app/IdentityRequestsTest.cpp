/*
 * Completes login and password reset requests against replies scripted on the test server, then
 * checks the status and tokens that the request objects hold. The reply is set before the request
 * is made.
 */
#include "game/app/account/IdentityLogic.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using Brim::LoginFusionAuthLogic;
using Brim::ResetFusionAuthPasswordLogic;
using IdentityRequests = ClientTest;

TEST_F(IdentityRequests, OnlyASuccessKeepsTheTokensThatCameWithIt) {
    // Every reply carries both tokens, so the empty results for FAILED and the unrecognised
    // SOMETHING_NEW show that the status decides what is kept.
    for (const auto& [status, kept] : {std::pair{"SUCCESS", "access"}, {"FAILED", ""}, {"SOMETHING_NEW", ""}}) {
        m_server.Control(
            "handler", {{"id", "loginFusionAuth"},
                        {"reply", Engine::Dictionary{
                                      {"status", status}, {"access_token", "access"}, {"refresh_token", "refresh"}}}});
        const auto login = Engine::Make<LoginFusionAuthLogic>("coach@example.com", "Secret#123");
        ASSERT_TRUE(Complete(login)) << status;
        EXPECT_EQ(login->AccessToken(), kept) << status;
        EXPECT_EQ(login->RefreshToken().empty(), std::string(kept).empty()) << status;
    }
    // This request is never completed, so it has no reply and its status is still UNKNOWN.
    EXPECT_EQ(Engine::Make<LoginFusionAuthLogic>("", "")->GetStatus(), LoginFusionAuthLogic::eStatus::UNKNOWN);

    m_server.Control(
        "handler", {{"id", "resetFusionAuthPassword"}, {"reply", Engine::Dictionary{{"status", "ACCOUNT_NOT_FOUND"}}}});
    const auto reset = Engine::Make<ResetFusionAuthPasswordLogic>("nobody@example.com");
    ASSERT_TRUE(Complete(reset));
    EXPECT_EQ(reset->GetStatus(), ResetFusionAuthPasswordLogic::eStatus::ACCOUNT_NOT_FOUND);
}

}  // namespace
}  // namespace Tests
