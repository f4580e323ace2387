#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/core/Object.h"

namespace Brim {

/// The texts that wait for the hub's trade ticker. A text is shown only once.
class TradeWireData : public Engine::Object {
public:
    static constexpr std::size_t MAX_QUEUED_MESSAGE = 50;

    /// The oldest, if any.
    std::optional<std::string> PopMessage();

private:
    void OnCreated() override;
    void SetMessages(const std::string& json);

    std::deque<std::string> m_unseenMessages;
    std::unordered_set<std::uint32_t> m_seenMessageIds;
};

}  // namespace Brim
