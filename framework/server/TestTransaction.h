#pragma once

#include "framework/server/TransactionLogic.h"

namespace KW::Server {

/// The smallest whole transaction, to copy from and to try a connection with.
class TestTransaction : public TransactionLogic {
public:
    TestTransaction() : TransactionLogic(ORDER_DEPENDENT) {}

    std::string GetHandlerID() const override { return "test"; }

private:
    void GetData(DictWriter& writer) override { writer.Serialise("somedata", "Some data for you"); }
    bool HandleResponse(const std::string&) override { return true; }
};

}  // namespace KW::Server
