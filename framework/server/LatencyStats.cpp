/*
 * Collects request timings and sends one analytics event for every five, then starts afresh.
 * `Report` divides by that fixed number, so it must run only when exactly that many samples are
 * held.
 */
#include "framework/server/LatencyStats.h"

#include <algorithm>

#include "framework/core/AnalyticsRelay.h"

namespace KW::Server {
namespace {

constexpr int kSamplesPerReport = 5;

}  // namespace

void LatencyStats::Add(LatencyLog sample) {
    // Samples below 1 do not count towards the five.
    if (sample.m_totalTime < 1) return;
    m_latencyLogging.push_back(std::move(sample));
    if (m_latencyLogging.size() < kSamplesPerReport) return;
    Report();
    m_latencyLogging.clear();
}

void LatencyStats::Report() const {
    LatencyLog slowest, slowestOnServer;
    std::int64_t total = 0, server = 0;
    for (const LatencyLog& sample : m_latencyLogging) {
        // On a tie the earlier sample stays.
        if (sample.m_totalTime > slowest.m_totalTime) slowest = sample;
        if (sample.m_serverTime > slowestOnServer.m_serverTime) slowestOnServer = sample;
        total += sample.m_totalTime;
        server += sample.m_serverTime;
    }
    // Whole-number division drops the fraction: a sum of 1203 averages 240. The trip is what the
    // server's time leaves of the total: sums of 1000 and 600 give 80.
    const auto average = [](std::int64_t sum) { return static_cast<int>(sum / kSamplesPerReport); };
    AnalyticsRelay::Log("latency_stats", {{"max_total_action", slowest.m_action},
                                          {"max_total", static_cast<float>(slowest.m_totalTime)},
                                          {"max_server_action", slowestOnServer.m_action},
                                          {"max_server", static_cast<float>(slowestOnServer.m_serverTime)},
                                          {"average_total", average(total)},
                                          {"average_trip", average(total - server)},
                                          {"average_server", average(server)}});
}

}  // namespace KW::Server
