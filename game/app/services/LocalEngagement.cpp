/*
 * Keeps one user's id and aliases in memory and rewrites the whole profile file after each change.
 * What Awake loads is the state that later calls edit, so aliases outlast a restart.
 */
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/scene/Component.h"
#include "framework/core/DictSerialiser.h"
#include "game/app/services/IEngagement.h"

namespace Brim {

/// The desktop's engagement service: the user's profile is a file of the data folder.
class LocalEngagement final : public Engine::Component, public IEngagement {
public:
    void ChangeUser(const std::string& userId) override {
        // Aliases belong to one user: another id drops them, while the same id again, as after a
        // restart, keeps them.
        if (m_userId != userId) m_aliases.Clear();
        m_userId = userId;
        Save();
    }

    void AddAlias(const std::string& alias, const std::string& label) override {
        m_aliases.Set(label, alias);
        Save();
    }

    void PromptUserForPushPermissions(const Engine::Callback<bool>& onResponse) override {
        StartRoutine(GrantPermission(onResponse));
    }

private:
    static std::filesystem::path ProfileFile() { return Engine::DataFolder() / "engagement.json"; }

    void Awake() override {
        Provide();
        KW::DictReader profile(Engine::ReadFile(ProfileFile()).value_or(""));
        // These keys must match the ones Save writes, or a restart loses the profile.
        profile.Serialise("user_id", m_userId);
        profile.Serialise("aliases", m_aliases);
    }

    void Save() const {
        const Engine::Dictionary profile{{"user_id", m_userId}, {"aliases", m_aliases}};
        // After a failed write the change stays in memory, and the next Save tries the full
        // profile again.
        if (!Engine::WriteFileAtomically(ProfileFile(), Engine::Json::Write(profile)))
            Engine::Log::Warning("Cannot store the engagement profile");
    }

    /// A desktop lets every program notify.
    Engine::Routine GrantPermission(Engine::Callback<bool> onResponse) {
        // Waiting a frame keeps the callback from running inside the caller's own call.
        co_await Engine::NextFrame();
        onResponse(true);
    }

    std::string m_userId;
    Engine::Dictionary m_aliases;
};

ENGINE_REGISTER(LocalEngagement);

}  // namespace Brim
