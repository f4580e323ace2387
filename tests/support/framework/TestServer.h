#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalServerProcess.h"

/// A brim-server of the test's own, with an empty data folder and the test controls (docs/local-server.md).
class TestServer {
public:
    TestServer();

    /// Ends with "/", and stays the same over restarts.
    const std::string& Url() const { return m_url; }
    const std::filesystem::path& DataDir() const { return m_folder.Path(); }

    /// Works a test control and returns its answer. Throws when it is refused.
    Engine::Dictionary Control(const std::string& name, const Engine::Dictionary& arguments = {}) const;

    /// A POST of the body to the path, signed as the game signs its requests.
    Engine::HttpCall Signed(const std::string& path, const std::string& body) const;

    bool IsRunning() const { return m_process.has_value(); }
    /// Ends the server as a crash would.
    void Kill();
    /// Starts it again, on the same port and data; without its test controls, Control fails.
    void Restart(bool testControls = true);

private:
    Engine::TemporaryFolder m_folder;
    std::optional<Engine::LocalServerProcess> m_process;
    std::string m_url;
    int m_port = 0;
};

/// Gives the storage service's access key to the servers and clients started while it lives, through the environment
/// that they take it from.
struct StorageKeyInEnvironment {
    static constexpr const char* kKeyId = "test-key";
    static constexpr const char* kSecret = "test-secret";

    StorageKeyInEnvironment();
    ~StorageKeyInEnvironment();
    StorageKeyInEnvironment(const StorageKeyInEnvironment&) = delete;
    StorageKeyInEnvironment& operator=(const StorageKeyInEnvironment&) = delete;
};
