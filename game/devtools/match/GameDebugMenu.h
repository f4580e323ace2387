#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace Brim {

class Game;
class InGameSlowMo;
class PlayManager;
class Player;
class PlayerVFX;
class ScriptDefinition;

/// The debug menu's pages of a running match: the touch controls' tuning, any situation of the match (score, clock,
/// down and lines) and its export, the kick-off spot, tackles, effects, the cameras of each phase, the play's
/// difficulty, the rules script's developer commands, its last runs and a search through it, and freezing play while
/// the menu is open.
class GameDebugMenu final : public Engine::Component {
public:
    /// The situation as JSON, for a test that starts from it.
    std::string ExportSituation() const;

private:
    using CameraChoices = std::vector<std::pair<std::string, std::string>>;  ///< Button text, camera id.

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnControlsGUI();
    void OnDebugGUI();
    void OnDebugCameraGUI();
    static void ShowDeadBallPosition();
    void OnDebugDifficultyGUI();
    void OnDebugVfxGUI();
    void OnDebugPauseGUI();
    void OnDebugScript();
    void DrawSearch(ScriptDefinition& script);

    void DrawSituation(Game& game);
    void ApplySituation(Game& game) const;
    void SampleSituation(const Game& game);
    void DrawKickOffSpot(Game& game) const;
    static void DrawTackleSettings();
    static void DebugCameraSelection(const std::string& niceName, const std::string& parameterName,
                                     const CameraChoices& cameraChoices);
    static void DrawPlayDetails(const Engine::Handle<PlayManager>& plays);
    void UpdateVfx(const Game& game);
    static void DrawHeadings(const Game& game);
    static void OutlineField();

    static float DrawSlider(const std::string& label, float value, const std::string& description, float leftValue,
                            float rightValue, bool singleLine);
    static float DrawIntSlider(const std::string& label, float value, const std::string& description, int leftValue,
                               int rightValue, bool singleLine);

    Engine::Handle<Game> m_game;
    Engine::Handle<Player> m_ballHolder;
    Engine::Handle<PlayerVFX> m_vfx;
    Engine::Handle<InGameSlowMo> m_slowmo;
    float m_playerScore = 0;
    float m_opponentScore = 0;
    float m_playerUnbankedScore = 0;
    float m_opponentUnbankedScore = 0;
    int m_quarter = 0;           ///< From 0.
    int m_down = 0;              ///< From 0.
    float m_timeRemaining = 30;  ///< Seconds.
    float m_scrimmage = 0;       ///< Yards from midfield along the play.
    float m_targetYards = 10;
    bool m_pauseWhileOpen = false;
    bool m_drawHeadings = false;  ///< Each player's facing, as a debug line in the 3D view.
    std::string m_scriptSearch;
    std::string m_jsonExport;
};

}  // namespace Brim
