#pragma once

#include "framework/server/account/AccountLogic.h"

namespace Brim {

// The tokens that these requests take are the identity service's, and empty for a player who has not linked.

class LoginLogic final : public KW::Server::LoginLogic {
public:
    explicit LoginLogic(const std::string& accessToken = {}, const std::string& refreshToken = {});

private:
    void GetData(KW::DictWriter& writer) override;
    bool HandleResponse(const std::string& json) override;
};

class CreateAccountLogic final : public KW::Server::CreateAccountLogic {
public:
    ENGINE_ENUM(eResult, INVALID, SUCCESS, ACCESS_TOKEN_INVALID, OGS_CREATE_FAILED, PLAYER_NAME_NOT_UNIQUE,
                INVALID_CLIENT_VERSION, BANNED);

    explicit CreateAccountLogic(const std::string& accessToken = {}, const std::string& refreshToken = {});
    eResult GetResult() const { return m_result; }

private:
    bool HandleResponse(const std::string& json) override;

    eResult m_result = eResult::INVALID;
};

/// Ties the account to an identity. If that has another account, the answer is CONFLICT; asking again with RESTORE
/// restarts the client as the other account.
class LinkAccountLogic final : public KW::Server::TransactionLogic {
public:
    ENGINE_ENUM(eResult, INVALID, SUCCESS, UNKNOWN_PLAYER, ACCOUNT_ALREADY_LINKED, CONFLICT, RESTORED);
    ENGINE_ENUM(eMergePolicy, NONE, RESTORE, REPLACE);

    LinkAccountLogic(const std::string& accessToken, const std::string& refreshToken, eMergePolicy mergePolicy);
    std::string GetHandlerID() const override { return "linkAccount"; }

    eResult GetResult() const { return m_result; }
    const std::string& GetConflictId() const { return m_conflictId; }
    const std::string& GetConflictEmail() const { return m_conflictEmail; }
    const std::string& GetConflictName() const { return m_conflictName; }

private:
    bool HandleResponse(const std::string& json) override;

    eResult m_result = eResult::INVALID;
    std::string m_conflictId;
    std::string m_conflictEmail;
    std::string m_conflictName;
};

/// Has the server rate the device, and applies its answer to the device settings.
class GetDevicePerformanceLogic final : public KW::Server::TransactionLogic {
public:
    GetDevicePerformanceLogic() : TransactionLogic(ORDER_DEPENDENT) {}
    std::string GetHandlerID() const override { return "getDevicePerformance"; }

private:
    void GetData(KW::DictWriter& writer) override;
    bool HandleResponse(const std::string& json) override;
};

/// Brings the player's data up to date after a long time in the background.
class ResumeGameLogic final : public KW::Server::TransactionLogic {
public:
    ResumeGameLogic(float pauseTime, std::string gameState)
        : TransactionLogic(ORDER_DEPENDENT), m_pauseTime(pauseTime), m_gameState(std::move(gameState)) {}
    std::string GetHandlerID() const override { return "resumeGame"; }

private:
    void GetData(KW::DictWriter& writer) override;
    bool HandleResponse(const std::string& json) override;

    float m_pauseTime;  ///< Real seconds.
    std::string m_gameState;
};

}  // namespace Brim
