#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/ChildProcess.h"

namespace Engine {

/// What the client and the local server sign requests with unless the environment says otherwise. They guard nothing:
/// that server is reachable from this machine only.
inline constexpr const char* kLocalAppSecret = "brim-local-secret";
inline constexpr const char* kLocalDevToken = "brim-local";

/// What tests fix the local server's draws with, so that each run draws as the last one did.
inline constexpr std::uint64_t kTestDrawsSeed = 1;

/// The brim-server that lies beside this program, running for as long as this object lives.
class LocalServerProcess {
public:
    struct Options {
        std::filesystem::path dataDir;
        int port = 0;  ///< 0 picks a free one.
        bool testControls = false;
        /// With the test controls: fixes the server's draws, which otherwise follow a seed made with its data.
        std::optional<std::uint64_t> randomSeed;
    };

    /// How far the constructor waits: until the server listens, or only until it is started, so that the caller's own
    /// start runs beside the server's.
    enum class eUntil { Listening, Started };

    /// Throws if the server does not get as far as `until` says.
    explicit LocalServerProcess(const Options& options, eUntil until = eUntil::Listening);

    /// Returns once the server is listening, and throws if it does not get that far.
    void WaitUntilListening();

    /// Ends with "/".
    const std::string& Url() const { return m_url; }
    int Port() const;
    /// The server's process id.
    int ProcessId() const { return m_process.Id(); }

    /// Ends the server as a crash would.
    void Kill() { m_process.Kill(); }

private:
    ChildProcess m_process;
    std::string m_url;
};

}  // namespace Engine
