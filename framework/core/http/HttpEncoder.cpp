#include "framework/core/http/HttpEncoder.h"

#include "engine/platform/Crypto.h"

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

namespace {

std::string Decode(std::string_view text, bool plusIsBlank) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string escaped = text[i] == '%' ? Engine::FromHex(text.substr(i + 1, 2)).value_or("") : "";
        if (escaped.empty()) {
            decoded += plusIsBlank && text[i] == '+' ? ' ' : text[i];
        } else {
            decoded += escaped;
            i += 2;
        }
    }
    return decoded;
}

}  // namespace

std::string UrlDecode(std::string_view text) { return Decode(text, true); }

std::string PercentDecode(std::string_view text) { return Decode(text, false); }

}  // namespace KW::HttpEncoder
