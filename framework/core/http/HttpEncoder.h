#pragma once

#include <string>
#include <string_view>

namespace KW::HttpEncoder {

/// Percent-encodes every byte but letters, digits and "-_.~"; in a path, "/" and ":" stay too.
std::string UrlEncode(std::string_view data, bool isPath = false);
/// Decodes a value of a query, where "+" is a blank. A malformed escape stays as it is.
std::string UrlDecode(std::string_view text);
/// Decodes the escapes of a path or of a name or value of a query as a server receives it, where "+" is itself.
std::string PercentDecode(std::string_view text);

}  // namespace KW::HttpEncoder
