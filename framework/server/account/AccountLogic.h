#pragma once

#include <string>

#include "framework/server/TransactionLogic.h"

namespace KW::Server {

/// Facts about the client and its device, in the groups that the account requests share.
namespace ClientFacts {

/// "device_id", "platform" and "gv".
void WriteIdentity(DictWriter& writer);
void WriteLanguage(DictWriter& writer);
void WriteDeviceModel(DictWriter& writer);
/// "screen_width", "screen_height" and "total_ram".
void WriteScreenAndMemory(DictWriter& writer);
void WriteDataVersions(DictWriter& writer);
// These three write nothing while the fact is unknown.
void WriteLocation(DictWriter& writer);
void WritePublicAddress(DictWriter& writer);
void WriteTextureCompression(DictWriter& writer);

}  // namespace ClientFacts

/// A request that opens an account. The server may turn it away, because of the client's age or a ban.
class BaseAccountLogic : public TransactionLogic {
public:
    const std::string& GetStoreURL() const { return m_storeURL; }
    const std::string& GetBannedMessage() const { return m_message; }
    float GetBanRemainingInHours() const { return m_banRemainingInHours; }

protected:
    BaseAccountLogic() : TransactionLogic(ORDER_DEPENDENT) {}

    void GetData(DictWriter& writer) override;
    void ReadBan(DictReader& reply);
    void ReadStoreURL(DictReader& reply);

private:
    std::string m_storeURL;
    std::string m_message;
    float m_banRemainingInHours = 0;
};

/// Signs in with the key that the device holds.
class LoginLogic : public BaseAccountLogic {
public:
    ENGINE_ENUM(eResult, INVALID, SUCCESS, INVALID_CLIENT_VERSION, ACCOUNT_NOT_FOUND, INVALID_SECRET_KEY, BANNED,
                ACCESS_TOKEN_INVALID);

    std::string GetHandlerID() const override { return "login"; }
    eResult GetResult() const { return m_result; }

protected:
    void GetData(DictWriter& writer) override;
    bool HandleResponse(const std::string& json) override;

private:
    eResult m_result = eResult::INVALID;
};

class CreateAccountLogic : public BaseAccountLogic {
public:
    std::string GetHandlerID() const override { return "createAccount"; }

protected:
    bool HandleResponse(const std::string& json) override;
};

/// Asks for the game data that differs from the client's, which comes as client commands.
class GetGameParamsLogic final : public TransactionLogic {
public:
    GetGameParamsLogic() : TransactionLogic(ORDER_DEPENDENT) {}
    std::string GetHandlerID() const override { return "getGameParams"; }

private:
    void GetData(DictWriter& writer) override;
    bool HandleResponse(const std::string&) override { return true; }
};

}  // namespace KW::Server
