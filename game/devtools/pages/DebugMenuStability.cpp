// The debug menu's page that makes the game crash, or log at each level, to try the crash reporting.

#include <imgui.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "game/app/crashes/CrashReporterManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace KW::Shared {

namespace {

// Calls a pure virtual method while the object is still being built. During this constructor the
// object's dynamic type is PureVirtual, so Run has no body to go to, whatever a derived type
// overrides. The step through Call matters: a direct call in the constructor is one that compilers
// can resolve early, and that would tend to fail at link time instead of at run time.
struct PureVirtual {
    PureVirtual() { Call(); }
    virtual ~PureVirtual() = default;
    void Call() { Run(); }
    virtual void Run() = 0;
};
// The override makes the type concrete, so that it can be created at all. It is not reached, since
// the base constructor runs first.
struct Derived : PureVirtual {
    void Run() override {}
};

[[noreturn]] void AccessViolation() {
    // Without volatile the compiler could drop the write or treat the path as impossible. The
    // abort after it keeps the promise of [[noreturn]] should the write not stop the process.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::abort();
}

}  // namespace

class DebugMenuStability final : public DebugMenuPage {
public:
    DebugMenuStability() : DebugMenuPage("Stability") {}

private:
    void OnDebugGUI() override;
};

ENGINE_REGISTER(DebugMenuStability);

void DebugMenuStability::OnDebugGUI() {
    DebugMenu::Label(std::string("Did last instance crash?: ") +
                     (Brim::CrashReporterManager::CrashedLastRun() ? "True" : "False"));
    // Without a reporter these lines are left out, and the buttons below still work.
    if (const auto reporter = Brim::ICrashReporter::Instance()) {
        // Taken once per pass, so the service, the key's state and the counts shown below come
        // from the same answer.
        const Brim::ICrashReporter::Standing standing = reporter->GetStanding();
        // The address on a line of its own, where it is not broken.
        DebugMenu::Label(standing.serviceUrl.empty() ? "Crash reports stay on the device: no service is set"
                         : standing.keyInTheClear    ? "Crash reports are held: the key would go in the clear to:"
                                                     : "Crash reports go to:");
        if (!standing.serviceUrl.empty()) DebugMenu::Label(standing.serviceUrl);
        DebugMenu::Label(fmt::format("Crash reports on the device: {}, sent: {}", standing.kept, standing.sent));
        const Brim::ICrashReporter::Options& options = Brim::CrashReporterOptionConfiguration::Options();
        DebugMenu::Label(fmt::format("Environment: {}, hang after {} s, {} breadcrumbs, {} reports kept",
                                     options.environment, options.hangTimeout, options.maxBreadcrumbs,
                                     options.maxQueuedReports));
    }
    if (DebugMenu::Button("Crash game (crash reporter, main thread)")) std::terminate();
    // The detach is needed for the crash to come from the new thread: destroying a std::thread
    // that is still joinable calls std::terminate on the thread that destroys it, here the one
    // that draws the menu.
    if (DebugMenu::Button("Crash game (crash reporter, background thread)"))
        std::thread([] { std::terminate(); }).detach();
    if (DebugMenu::Button("Crash game (AccessViolation)")) AccessViolation();
    if (DebugMenu::Button("Crash game (Abort)")) std::abort();
    // Building the temporary is the whole test, as the failure comes inside its base constructor.
    if (DebugMenu::Button("Crash game (PureVirtualFunction)")) Derived();
    // Unlike std::abort, raise returns if a handler for the signal returns, and the page would
    // then go on drawing.
    if (DebugMenu::Button("Crash game (runtime abort)")) std::raise(SIGABRT);
    // Ends the process with a failure status and raises no signal. It runs the functions
    // registered with at_quick_exit, but neither those of atexit nor the destructors of static
    // objects.
    if (DebugMenu::Button("Crash game (FatalError)")) std::quick_exit(EXIT_FAILURE);
    ImGui::Dummy({0, 20});
    if (DebugMenu::Button("Native Assert")) Assert::Test(false, "This is a test Native Assert");
    // These two go through the engine's log, while "Log Error" below goes through Debug, so the
    // two routes can be compared.
    if (DebugMenu::Button("Native Error")) Engine::Log::Error("This is a test Native Error");
    if (DebugMenu::Button("Native Warning")) Engine::Log::Warning("This is a test Native Warning");
    ImGui::Dummy({0, 20});
    if (DebugMenu::Button("Log Error")) Debug::LogError("This is a test Log Error");
}

}  // namespace KW::Shared
