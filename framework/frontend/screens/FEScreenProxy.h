#pragma once

#include <string>
#include <vector>

#include "framework/frontend/screens/FEScreen.h"

namespace KW::Frontend {

inline constexpr std::string_view ScreenFolder = "Frontend/Screens";

/// Stands in for the screen of its object's name until that is first looked up, and then loads it from the assets.
class FEScreenProxy final : public Engine::Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<FEScreenProxy>& type);

    /// Makes and registers a stand-in for the screen asset `folder`/`screenName`.
    static Engine::Handle<FEScreenProxy> Create(const std::string& screenName, const std::string& folder,
                                                const Engine::Handle<Engine::Transform>& parent);

    /// Loads and registers the real screen, once. Empty when its asset is missing.
    Engine::Handle<FEScreen> LoadScreen();
    /// Also destroys the stand-in.
    Engine::Handle<FEScreen> ForceScreenLoad();
    bool HasLoaded() const { return m_loaded; }

    void OnScreenActivated() override { LoadScreen(); }
    void OnScreenDisabled() override { GetSceneObject()->Destroy(); }

private:
    Engine::Handle<FEScreen> InstantiateScreen(const Engine::Handle<FEScreen>& original);

    std::string m_resourcePath{ScreenFolder};
    std::vector<Engine::Handle<FEScreenProxy>> m_dependencies;  ///< Loaded first.
    Engine::Handle<FEScreen> m_screen;
    bool m_loaded = false;
};

/// On a real screen: the screens that are loaded whenever it is looked up, so that they are ready before it asks for
/// them. They are named, since their proxies are made as the front end starts: `dependencies="ShopDialog"`.
class FEScreenProxyDependency final : public Engine::Component {
public:
    static void Describe(Engine::Type<FEScreenProxyDependency>& type);

    /// Loads each that is still a proxy. Screens that depend on each other load each other once.
    void LoadDependencies();

private:
    std::vector<std::string> m_dependencies;
    bool m_loading = false;
};

/// Lets a loaded screen unload itself, and leave a fresh proxy in its place.
class FEScreenReturnToProxy final : public Engine::Component {
public:
    static void Describe(Engine::Type<FEScreenReturnToProxy>& type);

    void OnTransitionAwayFromScreenFinished();

private:
    friend class FEScreenProxy;

    std::string m_resourcePath{ScreenFolder};  ///< That of the proxy that loaded it.
};

}  // namespace KW::Frontend
