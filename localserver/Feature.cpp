/*
 * Collects what the features declare into one registry for the whole process. Each declaring
 * method files its entry and returns the feature, so calls can be chained. Entries found by key
 * must be unique, and hooks are put in running order as they arrive.
 */
#include "localserver/Feature.h"

#include <algorithm>

namespace Brim::LocalServer {
namespace {

template <class Map>
void AddOnce(Map& map, const std::string& key, typename Map::mapped_type value) {
    // `emplace` keeps the first entry and reports the clash. For a feature declared as a global,
    // the exception leaves its initialiser uncaught and ends the program at startup.
    if (!map.emplace(key, std::move(value)).second) throw std::logic_error("\"" + key + "\" is declared twice");
}

void AddInOrder(std::vector<FeatureRegistry::Hook>& hooks, FeatureRegistry::Hook hook) {
    // Finds the first hook that must run later. With (100, "b") and (300, "c") present, (300, "a")
    // goes between them. Equal pairs keep the order of declaration. The result does not depend on
    // which feature's file is initialised first.
    const auto later = std::ranges::find_if(hooks, [&](const FeatureRegistry::Hook& other) {
        return std::tie(other.order, other.feature) > std::tie(hook.order, hook.feature);
    });
    hooks.insert(later, std::move(hook));
}

}  // namespace

FeatureRegistry& FeatureRegistry::Instance() {
    // Made on first use, so that global features in other files can register whatever the order of
    // their initialisation.
    static FeatureRegistry registry;
    return registry;
}

Feature& Feature::Handle(const std::string& id, Handler handler) {
    AddOnce(FeatureRegistry::Instance().endpoints, id, {std::move(handler), true});
    return *this;
}

Feature& Feature::HandleForAnyone(const std::string& id, Handler handler) {
    // Shares the map with `Handle`, so an id can be declared for players or for anyone, but not
    // for both.
    AddOnce(FeatureRegistry::Instance().endpoints, id, {std::move(handler), false});
    return *this;
}

Feature& Feature::HandleSocketEvent(const std::string& name, Handler handler) {
    AddOnce(FeatureRegistry::Instance().socketEvents, name, std::move(handler));
    return *this;
}

Feature& Feature::OnNewAccount(Handler hook, int order) {
    AddInOrder(FeatureRegistry::Instance().newAccountHooks, {order, m_name, std::move(hook)});
    return *this;
}

Feature& Feature::OnLogin(Handler hook, int order) {
    AddInOrder(FeatureRegistry::Instance().loginHooks, {order, m_name, std::move(hook)});
    return *this;
}

Feature& Feature::OnEveryRequest(Handler hook, int order) {
    AddInOrder(FeatureRegistry::Instance().everyRequestHooks, {order, m_name, std::move(hook)});
    return *this;
}

Feature& Feature::AdjustGameData(const std::string& id, std::function<void(Dictionary, const std::string&)> edit) {
    AddOnce(FeatureRegistry::Instance().gameDataEdits, id, std::move(edit));
    return *this;
}

Feature& Feature::GuardChatRooms(const std::string& prefix, std::function<bool(Request&, const std::string&)> admits) {
    AddOnce(FeatureRegistry::Instance().roomGuards, prefix, std::move(admits));
    return *this;
}

Feature& Feature::Serve(const std::string& method, const std::string& path, Page page) {
    // Routes are kept in the order of declaration, and the same method and path may be added more
    // than once.
    FeatureRegistry::Instance().routes.push_back({method, path, std::move(page)});
    return *this;
}

}  // namespace Brim::LocalServer
