/*
 * Connects a screen's singleton class to the screen asset of the same name, so renaming either
 * breaks the link.
 */
#include "framework/frontend/screens/SingletonFEScreen.h"

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace KW::Frontend::Detail {
namespace {

// The asset name has no namespaces: `KW::Frontend::MessageDialog` gives `MessageDialog`.
std::string ShortName(const std::type_info& type) { return Engine::Split(Engine::TypeName(type), "::").back(); }

}  // namespace

void LoadScreenNamedAfter(const std::type_info& type) {
    // Without a manager nothing loads, and Instance() returns empty.
    if (const auto manager = FEScreenManager::Instance()) manager->ForceLoadScreenProxy(ShortName(type));
}

void ReportMissingScreenSingleton(const std::type_info& type) {
    Debug::LogError("No " + ShortName(type) + " instance");
}

}  // namespace KW::Frontend::Detail
