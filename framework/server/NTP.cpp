/*
 * Sends one datagram to the configured time server on a worker and notes whether a full reply came
 * back. GetUtcTime starts the query and returns at once, so a caller waits until IsBusy is false
 * before it reads LastCallSucceeded. Until then that still tells of the query before.
 */
#include "framework/server/NTP.h"

#include "engine/core/Type.h"
#include "engine/net/Datagram.h"
#include "engine/net/Workers.h"
#include "framework/core/Debug.h"
#include "framework/server/ServerSettings.h"

namespace KW::Server {

ENGINE_REGISTER(NTP);

namespace {

constexpr size_t kPacketSize = 48;
constexpr char kVersion3Client = 0x1B;
constexpr std::chrono::milliseconds kTimeLimit(500);

/// Throws unless a whole packet comes back in time.
void AskForTheTime(const std::string& host, int port) {
    std::string request(kPacketSize, '\0');
    request.front() = kVersion3Client;
    const std::optional<std::string> reply = Engine::ExchangeDatagram(host, port, request, kTimeLimit);
    if (!reply) throw std::runtime_error("Timeout occured while waiting for NTP server response");
    if (reply->size() < kPacketSize) throw std::runtime_error("The NTP server's response is too short");
}

}  // namespace

void NTP::GetUtcTime() {
    if (!IsBusy()) m_query = StartRoutine(Query());
}

Engine::Routine NTP::Query() {
    const auto settings = ServerSettings::Instance();
    if (settings->m_timeServer.empty()) {
        m_lastCallSucceeded = false;
        co_return;
    }

    // Host and port are copied into the task, so the worker does not touch the settings.
    std::future<void> query = Engine::Workers::Run(
        [host = settings->m_timeServer, port = settings->m_timeServerPort] { AskForTheTime(host, port); });
    co_await Engine::Workers::Finish(query);

    try {
        // Rethrows here what AskForTheTime threw on the worker, so a timeout or a short reply
        // counts as a failure.
        query.get();
        m_lastCallSucceeded = true;
    } catch (const std::exception& error) {
        Debug::Log(error.what());
        m_lastCallSucceeded = false;
    }
}

}  // namespace KW::Server
