#pragma once

#include <string>

#include "framework/server/TransactionLogic.h"

namespace KW::Server {

/// Tells the server what led to the install, on a platform whose store says so.
class RecordInstallReferrer : public TransactionLogic {
public:
    explicit RecordInstallReferrer(const std::string& installReferrer) : TransactionLogic(ORDER_DEPENDENT) {
        m_data.Serialise("install_referrer", installReferrer);
    }

    std::string GetHandlerID() const override { return "recordInstallReferrer"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

}  // namespace KW::Server
