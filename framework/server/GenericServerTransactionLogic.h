#pragma once

#include <optional>

#include "framework/server/TransactionLogic.h"

namespace KW::Server {

/// A request that needs no class of its own: a handler id and some fields.
class GenericServerTransactionLogic : public TransactionLogic {
public:
    GenericServerTransactionLogic(std::string handlerId, int properties);
    /// `data` itself is the request, so sending adds the common fields to it.
    GenericServerTransactionLogic(std::string handlerId, const Engine::Dictionary& data, int properties);

    /// An object that can serialise itself is written as a nested object; any other value as it is.
    void AddData(std::string_view key, const Engine::Value& value);
    template <Serialisable Record>
    void AddData(std::string_view key, const Record& record) {
        m_data.Serialise(key, record);
    }
    template <Serialisable Record>
    void AddData(std::string_view key, const Engine::Ref<Record>& record) {
        m_data.Serialise(key, record);
    }
    DictWriter& GetDataWriter() { return m_data; }

    /// The reply's own entry; none unless that came and was a JSON object.
    const std::optional<Engine::Dictionary>& GetResult() const { return m_result; }
    std::string GetHandlerID() const override { return m_handlerId; }

protected:
    bool HandleResponse(const std::string& json) override;

private:
    std::string m_handlerId;
    std::optional<Engine::Dictionary> m_result;
};

}  // namespace KW::Server
