#pragma once

#include "framework/server/TransactionLogic.h"

namespace KW::Server {

/// An order-dependent request whose reply says nothing: what it changes arrives as client commands.
class NoStatusLogic : public TransactionLogic {
protected:
    NoStatusLogic() : TransactionLogic(ORDER_DEPENDENT) {}

    bool HandleResponse(const std::string&) override { return true; }
};

/// An order-dependent request whose reply names a member of `Result` under "status". A reply without one leaves the
/// member of value 0. Where that is SUCCESS, the enum also has UNKNOWN, for a status that does not parse.
template <Engine::NamedEnum Result>
class StatusLogic : public TransactionLogic {
public:
    using eResult = Result;

    eResult GetResult() const { return m_result; }

protected:
    StatusLogic() : TransactionLogic(ORDER_DEPENDENT) {}

    /// Reads the rest of the reply, once the status is known.
    virtual void ReadReply(DictReader& /*reader*/) {}

private:
    bool HandleResponse(const std::string& json) final {
        DictReader reader(json);
        if constexpr (eResult{} == eResult::SUCCESS) {
            if (reader.HasKey("status")) m_result = eResult::UNKNOWN;
        }
        reader.Serialise("status", m_result);
        ReadReply(reader);
        return true;
    }

    eResult m_result{};
};

}  // namespace KW::Server
