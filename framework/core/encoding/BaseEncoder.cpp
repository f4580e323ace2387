#include "framework/core/encoding/BaseEncoder.h"

#include "engine/core/Text.h"
#include "framework/core/Debug.h"

namespace KW::BaseEncoder {
namespace {

constexpr int kBase = 36;

}  // namespace

std::optional<std::string> B36Encode(std::int64_t input) {
    if (input < 0) {
        Debug::LogError("B36Encode: input cannot be negative");
        return std::nullopt;
    }
    std::string digits;
    for (; input > 0; input /= kBase) digits.insert(digits.begin(), B36CharList[input % kBase]);
    return digits;
}

std::int64_t B36Decode(std::string_view input) {
    // Unsigned, so that an overlong text wraps round, and a failed search adds -1.
    std::uint64_t number = 0;
    for (const char digit : Engine::ToUpper(input)) number = number * kBase + B36CharList.find(digit);
    return static_cast<std::int64_t>(number);
}

}  // namespace KW::BaseEncoder
