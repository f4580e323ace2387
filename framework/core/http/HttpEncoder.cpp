#include "framework/core/http/HttpEncoder.h"

#include <fmt/format.h>

namespace KW::HttpEncoder {

std::string UrlEncode(std::string_view data, bool isPath) {
    constexpr std::string_view kUnreserved = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.~";
    std::string encoded;
    for (const char byte : data) {
        if (kUnreserved.find(byte) != std::string_view::npos || (isPath && (byte == '/' || byte == ':')))
            encoded += byte;
        else
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(byte));
    }
    return encoded;
}

}  // namespace KW::HttpEncoder
