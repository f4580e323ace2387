#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "framework/server/TransactionLogic.h"

namespace Brim {

// Requests to the publisher's identity service, by way of the game server. The e-mail and password travel packed in
// "creds"; a success brings the identity's access and refresh tokens.

class IdentityLogic : public KW::Server::TransactionLogic {
public:
    const std::string& AccessToken() const { return m_accessToken; }
    const std::string& RefreshToken() const { return m_refreshToken; }

protected:
    IdentityLogic() : TransactionLogic(ORDER_DEPENDENT) {}
    void WriteCredentials(const Engine::Dictionary& credentials);
    bool HandleResponse(const std::string& json) override;
    template <class Status>
    Status StatusAs() const {
        return Engine::ParseEnum<Status>(m_status).value_or(Status::UNKNOWN);
    }

private:
    std::string m_status;
    std::string m_accessToken;
    std::string m_refreshToken;
};

/// Trades the code of a sign-in in the browser for the tokens, with the redirect it came back to and the proof key's
/// verifier.
class GetFusionAuthTokenLogic final : public IdentityLogic {
public:
    ENGINE_ENUM(eStatus, UNKNOWN, SUCCESS, FAILED);

    GetFusionAuthTokenLogic(const std::string& authCode, const std::string& redirectUrl,
                            const std::string& codeVerifier);
    std::string GetHandlerID() const override { return "getFusionAuthToken"; }
    eStatus GetStatus() const { return StatusAs<eStatus>(); }
};

class LoginFusionAuthLogic final : public IdentityLogic {
public:
    ENGINE_ENUM(eStatus, UNKNOWN, SUCCESS, FAILED);

    LoginFusionAuthLogic(const std::string& email, const std::string& password);
    std::string GetHandlerID() const override { return "loginFusionAuth"; }
    eStatus GetStatus() const { return StatusAs<eStatus>(); }
};

class CreateFusionAuthAccountLogic final : public IdentityLogic {
public:
    ENGINE_ENUM(eStatus, UNKNOWN, SUCCESS, FAILED, ACCOUNT_EXISTS);

    /// The birth date is "YYYY-MM-DD".
    CreateFusionAuthAccountLogic(const std::string& email, const std::string& password, const std::string& countryCode,
                                 const std::string& birthdate, bool mailingListOptIn);
    std::string GetHandlerID() const override { return "createFusionAuthAccount"; }
    eStatus GetStatus() const { return StatusAs<eStatus>(); }
};

class ResetFusionAuthPasswordLogic final : public IdentityLogic {
public:
    ENGINE_ENUM(eStatus, UNKNOWN, SUCCESS, FAILED, ACCOUNT_NOT_FOUND);

    explicit ResetFusionAuthPasswordLogic(const std::string& email);
    std::string GetHandlerID() const override { return "resetFusionAuthPassword"; }
    eStatus GetStatus() const { return StatusAs<eStatus>(); }
};

}  // namespace Brim
