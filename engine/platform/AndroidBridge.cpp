/*
 * Passes field reads and method calls on a JavaValue to the installed bridge. Until
 * SetAndroidBridge installs another, that is DesktopBridge, whose every call throws JavaError.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/core/Global.h"

namespace Engine {
namespace {

class DesktopBridge final : public IAndroidBridge {
public:
    JavaValue CurrentActivity() override { Fail("the activity"); }
    JavaValue FindClass(std::string_view name) override { Fail(name); }
    JavaValue NewObject(std::string_view className, const JavaValue::Array&) override { Fail(className); }
    JavaValue Call(const JavaReference&, std::string_view method, const JavaValue::Array&) override { Fail(method); }
    JavaValue GetField(const JavaReference&, std::string_view name) override { Fail(name); }

private:
    // Being noreturn, it lets the overrides above end without a return value.
    [[noreturn]] static void Fail(std::string_view wanted) {
        throw JavaError("No Java on this platform to reach " + std::string(wanted));
    }
};

struct InstalledBridge {
    std::shared_ptr<IAndroidBridge> bridge = std::make_shared<DesktopBridge>();
};

Global<InstalledBridge> g_installed;

}  // namespace

// As throws JavaError when the value holds no reference, such as null or a number, so GetField is
// never reached with one.
JavaValue JavaValue::Field(std::string_view name) const { return AndroidBridge().GetField(As<JavaReference>(), name); }

JavaValue JavaValue::Invoke(std::string_view method, const Array& args) const {
    return AndroidBridge().Call(As<JavaReference>(), method, args);
}

IAndroidBridge& AndroidBridge() { return *g_installed->bridge; }

// Drops this holder's share of the previous bridge, so a reference taken earlier from
// AndroidBridge() may dangle.
void SetAndroidBridge(std::shared_ptr<IAndroidBridge> bridge) { g_installed->bridge = std::move(bridge); }

}  // namespace Engine
