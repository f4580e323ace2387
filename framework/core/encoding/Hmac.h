#pragma once

#include <string>
#include <string_view>

/// Keyed hashes, each in the text form that its peer expects.
namespace KW::hmac {

/// Lower-case hexadecimal. Key and message are signed as ASCII, with "?" for any other character.
std::string MD5(std::string_view key, std::string_view message);
/// Base64.
std::string SHA1(std::string_view key, std::string_view message);
/// Base64, or else lower-case hexadecimal.
std::string SHA256(std::string_view key, std::string_view message, bool b64encode);
/// Lower-case hexadecimal.
std::string ByteToString(std::string_view bytes);

}  // namespace KW::hmac
