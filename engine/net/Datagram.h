#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Sends one UDP datagram and gives the first that comes back, or nothing once the time limit has passed. Throws
/// when the name does not resolve or the socket fails. It blocks, so call it on a worker.
std::optional<std::string> ExchangeDatagram(const std::string& host, int port, std::string_view request,
                                            std::chrono::milliseconds timeLimit);

}  // namespace Engine
