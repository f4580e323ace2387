// The debug menu's page of the player's level and balances, which the server sets, and of the features he has reached.

#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "game/config/cards/LevelingParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/requests/LevelUpLogic.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {

using KW::Shared::DebugMenu;

/// Steps for the level, and for every balance but experience, which the level stands for.
class DebugMenuPlayer final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuPlayer() : DebugMenuPage("Player") {}

private:
    void OnDebugGUI() override;
    static void DrawLevel();
    static void DrawLevelUp(int level);
    static void DrawBalance(eResourceType type);
    static void DrawFeature(eUnlockableFeature feature);
};

ENGINE_REGISTER(DebugMenuPlayer);

namespace {

/// What the server said of the last level-up asked for here.
Engine::Global<std::string> g_levelUpOutcome;
/// The list of features is long, and opened on request.
Engine::Global<bool> g_showFeatures;

template <class Logic>
void SendLevelUp(int level) {
    const std::vector<int>& thresholds = LevelingParams::Instance()->m_xpThresholds;
    const int needed = level < std::ssize(thresholds) ? thresholds[level] : 0;
    const auto request = Engine::Make<Logic>(level, needed);
    *g_levelUpOutcome = request->GetHandlerID() + ": waiting for the server...";
    request->Submit(Engine::Callback<Engine::Ref<KW::Server::TransactionLogic>>::Unowned(
        [](const Engine::Ref<KW::Server::TransactionLogic>& finished) {
            const auto& logic = *finished.As<LevelUpPlayerLogic>();
            *g_levelUpOutcome =
                logic.GetHandlerID() + ": " +
                (logic.Status.empty() ? std::string("no answer") : "the server answered " + logic.Status);
        }));
}

}  // namespace

void DebugMenuPlayer::OnDebugGUI() {
    if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
    DevelopmentRequests::DrawOutcome();
    DrawLevel();
    DebugMenu::Label("");
    DebugMenu::Toggle("Features", *g_showFeatures);
    if (*g_showFeatures)
        for (const eUnlockableFeature feature : Engine::EnumValues<eUnlockableFeature>()) DrawFeature(feature);
    DebugMenu::Label("\nBalances");
    for (const eResourceType type : Engine::EnumValues<eResourceType>()) {
        if (type != eResourceType::xp && type != eResourceType::NUM) DrawBalance(type);
    }
}

void DebugMenuPlayer::DrawLevel() {
    const int level = PlayerData::Instance()->Level();
    ImGui::AlignTextToFramePadding();
    DebugMenu::Label(fmt::format("Level : {0}", level));
    for (const int step : {-10, -1, 1, 10}) {
        DebugMenu::SameLineIfRoom("+10");
        if (DebugMenu::Button(fmt::format("{:+}##level", step), fmt::format("Level {:+}", step)))
            DevelopmentRequests::Hack("set_level", {{"level", std::max(level + step, 0)}});
    }
    DrawLevelUp(level);
}

/// The level-up that the player's experience earns, and the developers' one that needs none.
void DebugMenuPlayer::DrawLevelUp(int level) {
    if (DebugMenu::Button("Level up")) SendLevelUp<LevelUpPlayerLogic>(level);
    DebugMenu::SameLineIfRoom("Debug level up");
    if (DebugMenu::Button("Debug level up")) SendLevelUp<DebugLevelUpPlayerLogic>(level);
    if (!g_levelUpOutcome->empty()) DebugMenu::Label(*g_levelUpOutcome);
}

/// The buttons come first, so that they stay in sight in a narrow menu.
void DebugMenuPlayer::DrawBalance(eResourceType type) {
    const std::string name = Engine::EnumName(type);
    const int balance = PlayerData::GetResources()->GetResource(type);
    const auto set = [&](std::int64_t amount) {
        const int clamped = static_cast<int>(std::clamp<std::int64_t>(amount, 0, PlayerResources::kMaxCash));
        DevelopmentRequests::Hack("set_resource", {{"resource", name}, {"amount", clamped}});
    };
    ImGui::PushID(name.c_str());
    if (DebugMenu::Button("Zero", name + " zero")) set(0);
    for (const int step : {100, 1000, 10000}) {
        const std::string text = fmt::format("+{}", step);
        DebugMenu::SameLineIfRoom(text);
        if (DebugMenu::Button(text, fmt::format("{} {}", name, text))) set(balance + std::int64_t{step});
    }
    ImGui::SameLine();
    DebugMenu::Label(fmt::format("{0} : {1}", name, balance));
    ImGui::PopID();
}

/// Whether the feature is open now, and once its lesson is done; and whether the hub has shown its unlock, which a
/// developer can mark so as to see the hub without it.
void DebugMenuPlayer::DrawFeature(eUnlockableFeature feature) {
    const PlayerData& player = *PlayerData::Instance();
    const std::string name = Engine::EnumName(feature);
    int trophies = 0;
    const bool isOpen = player.IsFeatureUnlocked(feature, trophies);
    const bool isOpenAfterLesson = player.IsFeatureUnlockedWaitForTutorial(feature);
    const bool isShown = PlayerData::HasSeenFeatureUnlocked(feature);
    ImGui::PushID(name.c_str());
    if (!isShown && DebugMenu::Button("Mark shown", name + " mark shown"))
        PlayerData::SetHasSeenFeatureUnlocked(feature);
    if (!isShown) ImGui::SameLine();
    const std::string needs = trophies > 0 ? fmt::format(", needs {} trophies", trophies) : "";
    DebugMenu::Label(fmt::format("{0} : {1}{2}{3}, unlock {4}", name, isOpen ? "open" : "locked",
                                 isOpen && !isOpenAfterLesson ? " before its lesson" : "", isOpen ? "" : needs,
                                 isShown ? "shown" : "not shown"));
    ImGui::PopID();
}

}  // namespace Brim
