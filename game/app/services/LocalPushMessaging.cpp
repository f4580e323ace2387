#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/scene/Component.h"
#include "framework/core/JsonLines.h"
#include "game/app/services/IPushMessaging.h"

namespace Brim {

/// The desktop's push messaging: each line of push/inbox.jsonl in the data folder is delivered once.
class LocalPushMessaging final : public Engine::Component, public IPushMessaging {
public:
    void CheckAndFixDependencies(const Engine::Callback<eDependencyStatus>& onChecked) override {
        StopAllRoutines();
        StartRoutine(WatchInbox(onChecked));
    }

    Engine::Event<Engine::Dictionary>& MessageReceived() override { return m_messageReceived; }

private:
    static constexpr double kPollSeconds = 5;

    void Awake() override { Provide(); }

    Engine::Routine WatchInbox(Engine::Callback<eDependencyStatus> onChecked) {
        co_await Engine::NextFrame();
        const std::filesystem::path inbox = Engine::DataFolder() / "push/inbox.jsonl";
        std::error_code error;
        Engine::CreateFolders(inbox.parent_path(), error);
        onChecked(error ? eDependencyStatus::UnavailablePermission : eDependencyStatus::Available);
        if (error) co_return;

        while (true) {
            const std::vector<Engine::Dictionary> messages = KW::JsonLines::Read(inbox);
            if (!messages.empty() && remove(inbox, error))
                for (const Engine::Dictionary& message : messages) m_messageReceived.Raise(message);
            co_await Engine::WaitRealSeconds(kPollSeconds);
        }
    }

    Engine::Event<Engine::Dictionary> m_messageReceived;
};

ENGINE_REGISTER(LocalPushMessaging);

}  // namespace Brim
