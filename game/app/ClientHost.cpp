#include "game/app/ClientHost.h"

#include <stdexcept>
#include <utility>

#include "engine/assets/AssetFolders.h"
#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/platform/AppLinks.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Files.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "framework/core/location/LocationServices.h"
#include "framework/server/GameDataAhead.h"
#include "framework/server/ServerSettings.h"

namespace Brim {

using namespace Engine;

namespace {

Global<std::string> g_lastUrlOpened;

bool PretendToOpen(const std::string& url) {
    // The query stays out of the log: it may carry a token.
    Log::Info("Would open " + url.substr(0, url.find_first_of("?#")));
    *g_lastUrlOpened = url;
    return true;
}

}  // namespace

ClientHost::ClientHost(LaunchOptions options) : m_options(std::move(options)) {
    // Matches and screens come and go with many large pictures and buffers. Without a window nothing holds the
    // driver's memory, and what the heap frees is taken again at once by the next scene, which would fault in each
    // page anew if the pages went back: the batches that play match after match without drawing are there for their
    // speed, so they keep them, and let the allocator keep large blocks in the heap once such blocks come and go.
    if (!m_options.headless) KeepLargeBlocksOutOfHeap();
    KeepFreeHeap(m_options.headless);
    // The server starts while the window opens: each takes tens of milliseconds, mostly the system's.
    if (m_options.serverUrl.empty()) m_server.emplace(ServerOptions(), LocalServerProcess::eUntil::Started);
    if (!m_options.headless)
        m_window.emplace(
            WindowOptions{BuildInfo::Get().productName, m_options.width, m_options.height, m_options.forTesting});
    if (m_server) {
        m_server->WaitUntilListening();
        m_options.serverUrl = m_server->Url();
    }
    if (!m_options.serverUrl.ends_with('/')) m_options.serverUrl += '/';
}

ClientHost::~ClientHost() { StopGame(); }

LocalServerProcess::Options ClientHost::ServerOptions() const {
    // A test draws as its last run did; a developer's game with the debug menu's controls draws as a player's would.
    return {.dataDir = m_options.dataFolder / "server",
            .testControls = m_options.forTesting || m_options.testControls,
            .randomSeed = m_options.forTesting ? std::optional(kTestDrawsSeed) : std::nullopt};
}

std::string ClientHost::LastUrlOpened() { return *g_lastUrlOpened; }

Engine::Window& ClientHost::GetWindow() {
    if (!m_window) throw std::logic_error("This client is headless, and has no window");
    return *m_window;
}

void ClientHost::StartGame() {
    SetDataFolder(m_options.dataFolder);
    if (m_options.forTesting) {
        SetUrlHandler(PretendToOpen);
    } else {
        Culture::SetCurrent(Culture::OfSystem());
    }
    if (m_window) {
        // A game started again on the same window draws on a context of its own, as it would in a new process, so
        // that nothing the driver kept for the last game's draws outlives that game.
        if (std::exchange(m_hasDrawn, true)) m_window->RenewContext();
        MatchScreenTo(*m_window);
        Graphics::Start();
    } else {
        Screen::SetSize(m_options.width, m_options.height);
    }
    KW::LocationServices::Get().UseHost(m_options.serverUrl);
    KW::Server::ServerSettings::OverrideHost(m_options.serverUrl);
    AppLinks::SetLaunchUrl(m_options.link);
    SetToolOutputFolder(m_options.outputFolder);
    SetCardToolOptions({m_options.cardJob, m_options.cardRenderSwitches});
    SetWebViewLaunch(!m_options.webView     ? eWebView::None
                     : m_options.forTesting ? eWebView::Headless
                                            : eWebView::Window);
    SetToolQuitsWhenDone(!m_options.forTesting);
    FindFirstScene();
    // The boot reads every entry of game data in its first frame; their decoding goes ahead while the scene opens. A
    // game without a screen, such as a batch of matches, starts again and again on the trees it made at its first.
    if (m_window) KW::GameDataAhead::PrepareStartUp();
    Scenes::Load(m_options.scene);
}

void ClientHost::StopGame() {
    Application::NotifyQuitting();
    ResetEngine();
    if (m_window) Graphics::Stop();
}

void ClientHost::CrashServer(const std::function<void()>& whileDown) {
    if (!m_server) return whileDown();
    const int port = m_server->Port();
    m_server->Kill();
    m_server.reset();
    whileDown();
    LocalServerProcess::Options options = ServerOptions();
    options.port = port;
    m_server.emplace(options);
}

void ClientHost::FindFirstScene() const {
    const std::string path = "Scenes/" + m_options.scene;
    if (!Assets::Exists(path)) Assets::AddFolder(TestAssetFolder());
    if (!Assets::Exists(path)) throw std::runtime_error("There is no scene called " + m_options.scene + ".");
}

}  // namespace Brim
