/*
 * Runs the desktop's push messages as one routine that polls a file. A dependency check restarts
 * the routine, which reports whether the push folder could be made, raises the device's token and
 * then reads the inbox every few seconds. Messages and the token reach listeners through the two
 * events, so those who want the token must be subscribed by the time the check's callback returns.
 */
#include "engine/core/Type.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/scene/Component.h"
#include "framework/core/JsonLines.h"
#include "game/app/services/IPushMessaging.h"

namespace Brim {

/// The desktop's push messaging: each line of push/inbox.jsonl in the data folder is delivered once, and the device's
/// token is kept in push/token.txt beside it.
class LocalPushMessaging final : public Engine::Component, public IPushMessaging {
public:
    void CheckAndFixDependencies(const Engine::Callback<eDependencyStatus>& onChecked) override {
        // A repeated check would otherwise leave two loops polling the same inbox.
        StopAllRoutines();
        StartRoutine(WatchInbox(onChecked));
    }

    Engine::Event<Engine::Dictionary>& MessageReceived() override { return m_messageReceived; }
    Engine::Event<std::string>& TokenReceived() override { return m_tokenReceived; }

private:
    static constexpr double kPollSeconds = 5;

    void Awake() override { Provide(); }

    Engine::Routine WatchInbox(Engine::Callback<eDependencyStatus> onChecked) {
        co_await Engine::NextFrame();
        const std::filesystem::path inbox = Engine::DataFolder() / "push/inbox.jsonl";
        std::error_code error;
        Engine::CreateFolders(inbox.parent_path(), error);
        onChecked(error ? eDependencyStatus::UnavailablePermission : eDependencyStatus::Available);
        // Without the folder there is neither a token nor polling until the next check.
        if (error) co_return;
        if (const std::optional<std::string> token = DeviceToken(inbox.parent_path() / "token.txt"))
            m_tokenReceived.Raise(*token);

        while (true) {
            const std::vector<Engine::Dictionary> messages = KW::JsonLines::Read(inbox);
            // The file goes before its messages are raised. If it cannot be removed, nothing is
            // raised and the next poll reads the same lines again, so a message is not delivered
            // twice.
            if (!messages.empty() && remove(inbox, error))
                for (const Engine::Dictionary& message : messages) m_messageReceived.Raise(message);
            co_await Engine::WaitRealSeconds(kPollSeconds);
        }
    }

    /// The device keeps one token for as long as its data folder lasts.
    static std::optional<std::string> DeviceToken(const std::filesystem::path& file) {
        // An empty file counts as no token and is written anew.
        if (std::optional<std::string> kept = Engine::ReadFile(file); kept && !kept->empty()) return kept;
        std::string token = Engine::ToBase64Url(Engine::RandomBytes(kTokenBytes));
        // A token that could not be stored is not reported, since the next run would make a
        // different one.
        if (!Engine::WriteFileAtomically(file, token)) return std::nullopt;
        return token;
    }

    // Being a multiple of three, 24 bytes fill exactly 32 Base64 characters, with no padding.
    static constexpr size_t kTokenBytes = 24;

    Engine::Event<Engine::Dictionary> m_messageReceived;
    Engine::Event<std::string> m_tokenReceived;
};

ENGINE_REGISTER(LocalPushMessaging);

}  // namespace Brim
