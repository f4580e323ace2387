#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace KW {

/// A debugging aid: writes the requests it is given to packet_sniff.txt, on the desktop or else in the data folder.
/// Requests hold credentials, so only the user can read that file.
class HttpRequestSniffer : public Engine::Component {
public:
    /// Made on first use. Empty once it has been destroyed.
    static Engine::Handle<HttpRequestSniffer> Instance();

    void LogRequest(std::string_view method, std::string_view url, const std::optional<std::string>& postData,
                    const std::optional<std::string>& recvData, int status);

    /// While sniffing, every exchange of HttpRequest is written down as it ends. Off at start; the debug menu
    /// switches it.
    static bool IsSniffing();
    static void SetSniffing(bool sniffing);
    static void LogIfSniffing(std::string_view method, std::string_view url, const std::optional<std::string>& postData,
                              std::string_view recvData, int status);
    /// The exchanges written down since the process started.
    static int WrittenCount();
    static std::filesystem::path LogFile();

private:
    void Awake() override;

    std::ofstream m_writer;
};

}  // namespace KW
