/*
 * Starts the server as a child process and learns its URL from the first line it prints, which
 * Port then parses.
 */
#include "engine/platform/LocalServerProcess.h"

#include <stdexcept>

#include "engine/assets/AssetFolders.h"

namespace Engine {
namespace {

constexpr double kStartTimeoutSeconds = 60;

std::vector<std::string> Arguments(const LocalServerProcess::Options& options) {
    std::vector<std::string> arguments{"--port", std::to_string(options.port), "--data-dir", options.dataDir.string()};
    if (options.testControls) arguments.emplace_back("--test-controls");
    if (options.randomSeed) arguments.insert(arguments.end(), {"--random-seed", std::to_string(*options.randomSeed)});
    return arguments;
}

}  // namespace

LocalServerProcess::LocalServerProcess(const Options& options, eUntil until)
    : m_process(ProgramFolder() / "brim-server", Arguments(options)) {
    if (until == eUntil::Listening) WaitUntilListening();
}

// Calling this again reads no second line, because the first is kept; a wrong first line throws
// each time.
void LocalServerProcess::WaitUntilListening() {
    // Whoever started the server waits for the first line that it prints.
    if (m_url.empty()) m_url = m_process.ReadLine(kStartTimeoutSeconds).value_or("");
    if (!m_url.starts_with("http://")) throw std::runtime_error("brim-server did not start");
}

// For a URL ending in ":8080/", stoi reads "8080/" and stops at the slash. Before the URL is
// known, it throws.
int LocalServerProcess::Port() const { return std::stoi(m_url.substr(m_url.rfind(':') + 1)); }

}  // namespace Engine
