// The two photo tools: every club's kits on a model with a random number, and every athlete of the league in each
// of his club's kits, with his body and skin.

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/DictSerialiser.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/LaunchOptions.h"
#include "game/devtools/boots/BootInPlace.h"
#include "game/devtools/tools/PlayerPhotoStudio.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr double BetweenSides = 0.1;  ///< Real seconds.

// The name ends up in the picture's file name, and the camera is an offset from the model that
// goes straight to Shoot.
struct Side {
    const char* name;
    Vector3 camera;
};

}  // namespace

/// Each club's home, away and alternate kits from the front, right, back and left, in "uniforms/CLUB/".
class BootUniformScreenshotTest final : public PlayerPhotoStudio {
    void Start() override { StartRoutine(Run()); }

    Routine Run() {
        co_await BootInPlace(GetSceneObject()->GetScene()->Name());
        m_outputFolder = "uniforms";
        FaceTowards({1, 0, 0});
        // The model faces +x here, so its front is seen from x = 8 and its right side from z = -8.
        // A change to the FaceTowards call has to change these offsets too. The y of 1 keeps the
        // camera level with the point it looks at.
        static constexpr Side kSides[] = {
            {"front", {8, 1, 0}}, {"right", {0, 1, -8}}, {"back", {-8, 1, 0}}, {"left", {0, 1, 8}}};
        for (int club = 0; club < BrimStructure::kNumClubs; ++club) {
            const auto team = static_cast<BrimStructure::eTeam>(club);
            for (const TeamParams::eKitType kit : EnumValues<TeamParams::eKitType>()) {
                if (!Dress(team, kit, Random::Shared().Range(1, 100))) continue;
                // One pause after dressing and one after each of the four shots make at least 0.5
                // seconds a kit.
                co_await WaitRealSeconds(BetweenSides);
                for (const Side& side : kSides) {
                    Shoot(side.camera,
                          FolderOf(team) / fmt::format("{0}_{1}_{2}.png", EnumName(team), EnumName(kit), side.name));
                    co_await WaitRealSeconds(BetweenSides);
                }
            }
        }
        if (ToolQuitsWhenDone()) Application::Quit();
    }
};

/// One athlete as the server lists him.
struct PlayerInfo {
    // The keys are the names in the server's answer, which Run reads into a list of these.
    void Serialise(KW::DictSerialiser& s) {
        s.Serialise("def_id", m_defId);
        s.Serialise("first_name", m_firstName);
        s.Serialise("last_name", m_lastName);
        s.Serialise("body_type", m_bodyType);
        s.Serialise("skin_tone", m_skinTone);
        s.Serialise("team", m_team);
        s.Serialise("number", m_number);
    }
    // The club stays text until here, so an unknown one gives an empty optional for Photograph to
    // handle.
    std::optional<BrimStructure::eTeam> Team() const { return ParseEnum<BrimStructure::eTeam>(m_team); }

    std::string m_defId, m_firstName, m_lastName, m_team;
    int m_bodyType = 0, m_skinTone = 0, m_number = 0;
};

/// Every athlete from the front and the back in each kit of his club, in "players/CLUB/".
class BootPlayerScreenshotsTool final : public PlayerPhotoStudio {
public:
    static void Describe(Type<BootPlayerScreenshotsTool>& type) {
        type.Field("m_exportHome", &BootPlayerScreenshotsTool::m_exportHome)
            .Field("m_exportAway", &BootPlayerScreenshotsTool::m_exportAway)
            .Field("m_exportAlt", &BootPlayerScreenshotsTool::m_exportAlt);
    }

private:
    void Start() override { StartRoutine(Run()); }

    void Update() override {
        // The total stays 0 until the list is in, so the wait for the server does not count as
        // time taken.
        if (m_total == 0) return;
        m_timeTaken += Time::UnscaledDeltaTime();
        // Pictures left divided by pictures a second: 40 of 100 done in 20 seconds is 2 a second,
        // which leaves 30 seconds.
        m_timeRemaining = (m_total - m_counter) / (m_counter / m_timeTaken);
    }

    Routine Run() {
        co_await BootInPlace(GetSceneObject()->GetScene()->Name());
        m_outputFolder = "players";
        FaceTowards({0, 0, -1});
        using Request = KW::Server::GenericServerTransactionLogic;
        const auto request = Make<Request>("getAllPlayersForScreenshots", Request::ORDER_DEPENDENT);
        request->Submit();
        co_await WaitUntil([request] { return request->IsFinished(); });
        // The order must be that of eKitType's values, because Photograph uses the kit's value as
        // the index.
        const bool kits[] = {m_exportHome, m_exportAway, m_exportAlt};
        std::vector<PlayerInfo> players;
        if (request->GetResult())
            players = KW::DictReader(*request->GetResult()).Read<std::vector<PlayerInfo>>("players");
        // Front and back for each wanted kit of each athlete: 3 kits and 100 athletes make 600.
        // Without a result the list is empty, the total is 0 and the tool goes straight to its
        // end.
        m_total = static_cast<int>(std::ranges::count(kits, true)) * 2 * static_cast<int>(players.size());
        co_await NextFrame();
        for (const PlayerInfo& player : players) co_await Photograph(player, kits[0], kits[1], kits[2]);
        m_isRunning = false;
        if (ToolQuitsWhenDone()) Application::Quit();
    }

    // The athlete is taken by value so that the routine has its own copy while it is suspended
    // between frames.
    Routine Photograph(PlayerInfo player, bool home, bool away, bool alt) {
        const std::optional<BrimStructure::eTeam> team = player.Team();
        if (!team) {
            Log::Error("There is no club " + player.m_team);
            co_return;
        }
        const bool wanted[] = {home, away, alt};
        for (const TeamParams::eKitType kit : EnumValues<TeamParams::eKitType>()) {
            if (!wanted[static_cast<int>(kit)]) continue;
            if (!Dress(*team, kit, player.m_number)) {
                // The two pictures of a kit that cannot be worn come off the total, so that the
                // estimate does not wait for them: 600 becomes 598.
                m_total -= 2;
                continue;
            }
            SetBody(player.m_bodyType, player.m_skinTone);
            const std::string name = player.m_firstName + "_" + player.m_lastName + "_" + EnumName(kit);
            // This model faces -z, so its front is seen from z = -8, where the other tool has the
            // right side.
            for (const Side& side : {Side{"front", {0, 1, -8}}, Side{"back", {0, 1, 8}}}) {
                co_await NextFrame();
                Shoot(side.camera, FolderOf(*team) / (name + "_" + side.name + ".png"));
            }
            m_counter += 2;
        }
    }

    bool m_exportHome = true, m_exportAway = true, m_exportAlt = true;
    bool m_isRunning = true;
    int m_counter = 0;
    int m_total = 0;
    double m_timeTaken = 0;
    double m_timeRemaining = 600;  ///< Seconds, until the first estimate.
};

ENGINE_REGISTER(BootUniformScreenshotTest);
ENGINE_REGISTER(BootPlayerScreenshotsTool);

}  // namespace Brim
