#include "framework/core/http/HttpRequestSniffer.h"

#include "engine/core/Format.h"
#include "engine/core/Global.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"

namespace KW {
namespace {

Engine::Global<std::optional<Engine::Handle<HttpRequestSniffer>>> g_instance;
struct Sniffing {
    bool on = false;
    int written = 0;
};
Engine::Global<Sniffing> g_sniffing;

}  // namespace

std::filesystem::path HttpRequestSniffer::LogFile() {
    const std::filesystem::path desktop = Engine::HomeFolder() / "Desktop";
    return (std::filesystem::is_directory(desktop) ? desktop : Engine::DataFolder()) / "packet_sniff.txt";
}

bool HttpRequestSniffer::IsSniffing() { return g_sniffing->on; }

void HttpRequestSniffer::SetSniffing(bool sniffing) { g_sniffing->on = sniffing; }

int HttpRequestSniffer::WrittenCount() { return g_sniffing->written; }

void HttpRequestSniffer::LogIfSniffing(std::string_view method, std::string_view url,
                                       const std::optional<std::string>& postData, std::string_view recvData,
                                       int status) {
    if (!IsSniffing()) return;
    const std::optional<std::string> received = recvData.empty() ? std::nullopt : std::optional<std::string>(recvData);
    if (const Engine::Handle<HttpRequestSniffer> sniffer = Instance()) {
        sniffer->LogRequest(method, url, postData, received, status);
        ++g_sniffing->written;
    }
}

Engine::Handle<HttpRequestSniffer> HttpRequestSniffer::Instance() {
    std::optional<Engine::Handle<HttpRequestSniffer>>& instance = *g_instance;
    if (!instance) {
        const auto object = Engine::SceneObject::Create("HttpRequestSniffer");
        Engine::Scenes::Persistent()->Adopt(object);
        instance = object->AddComponent<HttpRequestSniffer>();
    }
    return *instance;
}

void HttpRequestSniffer::LogRequest(std::string_view method, std::string_view url,
                                    const std::optional<std::string>& postData,
                                    const std::optional<std::string>& recvData, int status) {
    m_writer << "SEND: " << method << ' ' << url << '\n';
    if (postData) m_writer << *postData << '\n';
    if (recvData)
        m_writer << Engine::Format("\nRECV: Status {0} ({1} bytes)", status, recvData->size()) << '\n' << *recvData;
    else
        m_writer << Engine::Format("\nRECV: Status {0}", status);
    m_writer << "\n\n\n" << std::flush;
}

void HttpRequestSniffer::Awake() {
    const std::filesystem::path file = LogFile();
    if (Engine::WriteFileAtomically(file, "", Engine::eFileAccess::OwnerOnly)) m_writer.open(file);
    if (!m_writer.is_open()) Debug::LogError("Cannot write " + file.string());
}

}  // namespace KW
