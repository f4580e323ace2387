#pragma once

#include <stdexcept>
#include <string_view>

namespace Brim::Live {

/// The live session's exceptions are named in this namespace, which tells them apart in an exception's text.
inline constexpr std::string_view kNamespacePrefix = "Brim::Live::";

/// What went wrong while a live session handled what arrived; it nests the exception that was thrown.
class NetworkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Brim::Live
