/*
 * Puts a light placeholder in a screen's place and swaps in the real screen when it is first
 * looked up. The manager calls ForceScreenLoad, which loads the proxy's dependencies and then the
 * asset, registers the new screen under the same name and destroys the proxy.
 * FEScreenReturnToProxy goes the other way, and FEScreenProxyDependency loads further screens by
 * name.
 */
#include "framework/frontend/screens/FEScreenProxy.h"

#include "engine/assets/Assets.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "framework/core/Debug.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

/// What a newly loaded screen's components are given to start before anything moves in.
constexpr int SettlingFrames = 2;

void LoadAll(const std::vector<Handle<FEScreenProxy>>& proxies) {
    for (const Handle<FEScreenProxy>& proxy : proxies) {
        if (proxy && !proxy->HasLoaded()) proxy->ForceScreenLoad();
    }
}

}  // namespace

ENGINE_REGISTER(FEScreenProxy);

void FEScreenProxy::Describe(Type<FEScreenProxy>& type) {
    type.Field("m_resourcePath", &FEScreenProxy::m_resourcePath)
        .Field("m_dependencies", &FEScreenProxy::m_dependencies)
        .Requires<FEScreen>();
}

Handle<FEScreenProxy> FEScreenProxy::Create(const std::string& screenName, const std::string& folder,
                                            const Handle<Transform>& parent) {
    const Handle<FEScreenProxy> proxy = SceneObject::Create(screenName, parent)->AddComponent<FEScreenProxy>();
    proxy->m_resourcePath = folder;
    // Registered at once, so that the name can be found before the new object's Start runs.
    FEScreenManager::Instance()->RegisterScreen(proxy->GetComponent<FEScreen>());
    return proxy;
}

Handle<FEScreen> FEScreenProxy::LoadScreen() {
    // Marked first, since proxies may depend on each other.
    if (std::exchange(m_loaded, true)) return m_screen;
    LoadAll(m_dependencies);

    const std::string path = m_resourcePath + "/" + GetName();
    const Ref<FEScreen> original = Assets::Load<FEScreen>(m_resourcePath.empty() ? GetName() : path);
    if (!original) {
        Debug::LogError("FEScreenProxy: there is no screen asset " + path, this);
        // Allows another attempt at the next lookup.
        m_loaded = false;
        return nullptr;
    }

    m_screen = InstantiateScreen(original);
    m_screen->InitLayers();
    FEScreenManager& manager = *FEScreenManager::Instance();
    manager.RegisterScreen(m_screen);
    // Loaded in frame 100, the screen holds back every arrival that waits on MayTransitionIn until
    // frame 102.
    manager.SetMinFrameForTransitionIn(Time::FrameCount() + SettlingFrames);
    return m_screen;
}

Handle<FEScreen> FEScreenProxy::ForceScreenLoad() {
    if (LoadScreen()) GetSceneObject()->Destroy();
    return m_screen;
}

Handle<FEScreen> FEScreenProxy::InstantiateScreen(const Handle<FEScreen>& original) {
    // Read before the rename, since the loaded screen must carry the plain name to be registered
    // under it.
    const std::string name = GetName();
    GetSceneObject()->SetName(name + "Proxy");

    const Handle<Transform> parent = GetTransform()->Parent();
    const Handle<FEScreen> screen = Instantiate(original, parent, Placement());
    screen->GetSceneObject()->SetName(name);
    // Without a parent to decide it, the screen is put explicitly into the proxy's scene.
    if (!parent) GetSceneObject()->GetScene()->Adopt(screen->GetSceneObject());
    screen->GetTransform()->SetLocalScale(Vector3(1));
    // Hands on the folder, so that a later return can create a proxy that loads the same asset.
    if (const auto unloader = screen->GetComponent<FEScreenReturnToProxy>()) unloader->m_resourcePath = m_resourcePath;
    return screen;
}

ENGINE_REGISTER(FEScreenProxyDependency);

void FEScreenProxyDependency::Describe(Type<FEScreenProxyDependency>& type) {
    type.Field("m_dependencies", &FEScreenProxyDependency::m_dependencies).Names("screen");
}

void FEScreenProxyDependency::LoadDependencies() {
    // Each lookup loads dependencies in turn, so two screens that name each other would recurse
    // without end.
    if (m_loading) return;
    const ScopedValue loading(m_loading, true);
    for (const std::string& name : m_dependencies) {
        if (!name.empty()) FEScreenManager::Instance()->ForceLoadScreenProxy(name);
    }
}

ENGINE_REGISTER(FEScreenReturnToProxy);

void FEScreenReturnToProxy::Describe(Type<FEScreenReturnToProxy>& type) {
    type.Handler("OnTransitionAwayFromScreenFinished", &FEScreenReturnToProxy::OnTransitionAwayFromScreenFinished);
}

void FEScreenReturnToProxy::OnTransitionAwayFromScreenFinished() {
    // The new proxy takes over the name before the screen is destroyed. Unregistering the old
    // screen removes entries by value, and so leaves the proxy's entry in place.
    const Handle<FEScreenProxy> proxy = FEScreenProxy::Create(GetName(), m_resourcePath, GetTransform()->Parent());
    proxy->GetSceneObject()->SetLayer(GetSceneObject()->Layer());
    GetSceneObject()->Destroy();
}

}  // namespace KW::Frontend
