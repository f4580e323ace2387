/*
 * Sends a handler id with fields gathered in the inherited `m_data`, and keeps the reply when it
 * is a JSON object. Fields can come from a whole dictionary or one by one through `AddData`.
 */
#include "framework/server/GenericServerTransactionLogic.h"

#include "engine/core/Json.h"
#include "framework/core/Debug.h"

namespace KW::Server {

GenericServerTransactionLogic::GenericServerTransactionLogic(std::string handlerId, int properties)
    : TransactionLogic(properties), m_handlerId(std::move(handlerId)) {}

GenericServerTransactionLogic::GenericServerTransactionLogic(std::string handlerId, const Engine::Dictionary& data,
                                                             int properties)
    : GenericServerTransactionLogic(std::move(handlerId), properties) {
    m_data = DictWriter(data);
}

void GenericServerTransactionLogic::AddData(std::string_view key, const Engine::Value& value) {
    if (const auto object = value.AsHandle<DictSerialiser::SimpleSerializable>())
        m_data.Serialise(key, *object);
    else
        m_data.GetHashtable().Set(key, value);
}

// Returns true even for a reply that cannot be parsed, so only `GetResult` tells whether there is
// data. Valid JSON of another kind, such as [1, 2], is dropped without a log entry.
bool GenericServerTransactionLogic::HandleResponse(const std::string& json) {
    // Keeps an earlier reply from passing for this one.
    m_result.reset();
    if (json.empty()) return true;

    const std::optional<Engine::Value> parsed = Engine::Json::Parse(json);
    if (!parsed)
        Debug::LogError("Failed to parse response for generic transaction " + m_handlerId + ", json: " + json);
    else if (parsed->IsDictionary())
        m_result = parsed->AsDictionary();
    return true;
}

}  // namespace KW::Server
