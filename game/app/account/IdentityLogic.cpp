/*
 * Builds the request body of each identity transaction in its constructor and reads the reply they
 * share. Account credentials go out as one encrypted string, while a browser sign-in's code,
 * redirect and verifier, and the e-mail for a password reset, are separate plain fields.
 */
#include "game/app/account/IdentityLogic.h"

#include "engine/core/Json.h"
#include "framework/core/encoding/Encryption.h"

namespace Brim {

// The dictionary is written as JSON and then encrypted whole, so its keys are hidden along with
// its values.
void IdentityLogic::WriteCredentials(const Engine::Dictionary& credentials) {
    m_data.Serialise("creds", KW::Encryption::Encrypt(Engine::Json::Write(credentials)));
}

// A refusal also returns true: callers tell it from a success by GetStatus, not by this result.
bool IdentityLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    // Kept as text, since each subclass parses it into its own enum; a name that enum lacks reads
    // as UNKNOWN.
    reply.Serialise("status", m_status);
    // Only a success carries tokens; whatever else came with a refusal signs nobody in.
    if (m_status != "SUCCESS") return true;
    reply.Serialise("access_token", m_accessToken);
    reply.Serialise("refresh_token", m_refreshToken);
    return true;
}

GetFusionAuthTokenLogic::GetFusionAuthTokenLogic(const std::string& authCode, const std::string& redirectUrl,
                                                 const std::string& codeVerifier) {
    m_data.Serialise("auth_code", authCode);
    m_data.Serialise("redirect", redirectUrl);
    m_data.Serialise("code_verifier", codeVerifier);
}

LoginFusionAuthLogic::LoginFusionAuthLogic(const std::string& email, const std::string& password) {
    WriteCredentials({{"e", email}, {"p", password}});
}

CreateFusionAuthAccountLogic::CreateFusionAuthAccountLogic(const std::string& email, const std::string& password,
                                                           const std::string& countryCode, const std::string& birthdate,
                                                           bool mailingListOptIn) {
    WriteCredentials({{"e", email}, {"p", password}, {"c", countryCode}, {"b", birthdate}, {"m", mailingListOptIn}});
}

ResetFusionAuthPasswordLogic::ResetFusionAuthPasswordLogic(const std::string& email) {
    m_data.Serialise("email", email);
}

}  // namespace Brim
