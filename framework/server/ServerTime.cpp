#include "framework/server/ServerTime.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/server/ServerController.h"

namespace KW::Server {

ENGINE_REGISTER(ServerTime);

namespace {

constexpr double kLongestTrustedTrip = 30;  // Seconds.
constexpr double kLatestPlausibleTime = 2'000'000'000;

struct Clock {
    double currentTime = 0;
    double serverDelta = std::numeric_limits<double>::max();
    double serverTimeAtStartup = 0;  ///< At the engine's real time 0.
};

Engine::Global<Clock> g_clock;

}  // namespace

Engine::Handle<ServerTime> ServerTime::Installed() { return Instance().As<ServerTime>(); }

bool ServerTime::SetServerTimestamp(double serverTS, double packetSendTS, double packetRecvTS,
                                    const std::string& transactionType) {
    const Engine::Handle<ServerTime> clock = Installed();
    const double now = GetSystemClockCurrentUtcTime();
    const double tripTime = packetRecvTS - packetSendTS;

    if (clock->m_state == eState::SYNCED && std::abs(tripTime) > kLongestTrustedTrip) {
        AnalyticsRelay::Log("long_transaction_time", {{"Transaction", transactionType},
                                                      {"ServerTime", serverTS},
                                                      {"PacketSend", packetSendTS},
                                                      {"PacketRecv", packetRecvTS},
                                                      {"PacketTripTime", tripTime}});
        return false;
    }
    if (!std::isfinite(serverTS) || serverTS > kLatestPlausibleTime || packetRecvTS > kLatestPlausibleTime) {
        AnalyticsRelay::Log("server_time_error", {{"serverTS", serverTS},
                                                  {"packetSendTS", packetSendTS},
                                                  {"packetRecvTS", packetRecvTS},
                                                  {"transactionType", transactionType},
                                                  {"unixTime", now},
                                                  {"ServerTimeAtStartup", g_clock->serverTimeAtStartup},
                                                  {"SystemClockCurrentUtcTime", now},
                                                  {"ServerDelta", g_clock->serverDelta},
                                                  {"CurrentTime", g_clock->currentTime},
                                                  {"ServerTimeState", Engine::EnumName(clock->m_state)}});
        return false;
    }

    g_clock->currentTime = serverTS + (now - packetRecvTS);
    g_clock->serverDelta = g_clock->currentTime - now;
    g_clock->serverTimeAtStartup = g_clock->currentTime - Engine::Time::RealtimeSinceStartup();
    clock->m_state = eState::SYNCED;
    return true;
}

double ServerTime::GetCurrentTimeInSecondsUnsafe() {
    return g_clock->serverTimeAtStartup + Engine::Time::RealtimeSinceStartup();
}

double ServerTime::GetCurrentTimeInMilliSeconds() { return g_clock->currentTime * 1000; }

double ServerTime::GetCurrentTimeInMinutes() { return g_clock->currentTime * static_cast<double>(1.0f / 60); }

double ServerTime::GetCurrentTimeInDays() { return g_clock->currentTime * static_cast<double>(1.0f / 86400); }

double ServerTime::GetSecondsDelta() { return g_clock->serverDelta; }

double ServerTime::GetSystemClockCurrentUtcTime() { return Engine::Time::UtcNow(); }

double ServerTime::GetSystemClockCurrentLocalTime() {
    const double now = GetSystemClockCurrentUtcTime();
    const auto seconds = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return now + static_cast<double>(local.tm_gmtoff);
}

void ServerTime::Awake() {
    SyncedTime::Awake();
    g_clock->serverTimeAtStartup = GetSystemClockCurrentUtcTime() - Engine::Time::RealtimeSinceStartup();
}

void ServerTime::Update() {
    if (ServerController::Instance() && m_state == eState::SYNCED)
        g_clock->currentTime = GetCurrentTimeInSecondsUnsafe();
}

double ServerTime::GetCurrentTimeInSeconds_Instance() { return g_clock->currentTime; }

}  // namespace KW::Server
