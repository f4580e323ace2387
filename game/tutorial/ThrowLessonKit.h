#pragma once

// What both forms of the passing lesson do to their match: its set-up, the prompts and objectives of the HUD, the
// aim feedback of a first pass, the ends of downs and the plans that the lesson gives the players.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/config/client/TutorialParams.h"
#include "game/match/controls/ControlsArea.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

class ActivePlayerHighlighter;
class GameScreen;
class ThrowControlArea;
class TutorialManager;

namespace ThrowLessonKit {

using ePlayState = Game::ePlayState;
using Players = PlayerStrategy::Players;
using eLeft = ControlsArea::eLeftstate;
using eRight = ControlsArea::eRightState;
using Strategy = std::function<bool(ePlayState, const Players&, const Players&)>;

/// Real seconds after the throw becomes possible before a bad attempt opens the instructions.
constexpr double kBadThrowGrace = 4;

TutorialManager& Manager();
void Log(int step, const std::string& name);
const TutorialParams::CatchLessonSettings& Settings();

void SetObjective(GameScreen& screen, const std::string& objective);
void SetControls(const Engine::Handle<ControlsArea>& controls, std::optional<eLeft> left, std::optional<eRight> right);
void OpenInstructions();

bool IsBallInFlight(const Game& game);
/// Whether there is no longer a match for the lesson to play: gone, or given up and over.
bool IsOver(const Engine::Handle<Game>& game);
/// Logs the end of a down that no step of the lesson expected, and does nothing else with it. A match that is over
/// ends its down its own way.
void SetEndDownError(const Engine::Handle<Game>& game);
/// Lets the next end of the down run `atEnd` in place of the match's own handling, and waits for it and for any
/// prompt that it shows.
Engine::Wait AwaitEndOfDown(const Engine::Handle<Game>& game, std::function<void()> atEnd = {});
/// Plays the down again from the lesson's start, with the plays that it has chosen.
void Restart(Game& game);
/// Restarts the down once it has ended.
void RestartAtEndOfDown(const Engine::Handle<Game>& game);

/// The lesson's match: the clock stopped, both sides as the lesson adds them, and a first down that waits until
/// LetMatchStart.
void PrepareMatch(InGameModeSetup& setup);
/// The opponents: a linebacker and four cover men, each with these stats.
void AddDefenders(InGameModeSetup& setup, const std::map<eStat, float>& overrides);
void LetMatchStart();
/// What the lesson turns off once the match has booted: the idle figures, the catches that stretch or dive, the play
/// summary, first downs, the clock and the skills.
void AdjustMatch(Game& game, GameScreen& screen, bool tapToHike);
/// Frames the line of scrimmage, and the snap when asked, with the lessons' own closer cameras.
void UseLessonCameras(bool forTheSnapToo);
void UsePlays(std::string_view offence, std::string_view defence);
void SetStrategy(Game& game, Strategy strategy);

/// Receivers run their routes at a jog, and face the snap receiver at their ends; the rest of the attack stands.
void RunRoutesToBall(const Game& game, const Players& offence, const std::function<bool(const Player&)>& willCatch);
void StandStill(const Players& players);
/// Man to man on the receiver.
void Mark(Player& defender, const Engine::Handle<Player>& receiver);

/// What one attempt at a first pass hears from the match while the player aims.
class AimWatch final : public Engine::Object {
public:
    struct Style {
        eLeft afterCancel;  ///< How the left of the screen is left when the aim is given up.
        int badThrowStep;
        std::string badThrowName;
    };

    /// With no highlighter, the aim feedback leaves the catch highlight alone.
    AimWatch(Engine::Handle<Game> game, Engine::Handle<GameScreen> screen, Engine::Handle<ControlsArea> controls,
             Engine::Handle<ThrowControlArea> throwPad, Engine::Handle<ActivePlayerHighlighter> highlighter,
             Engine::Vector3 target, float catchRange, Style style);

    void Listen();
    void OnDestroy() override;

private:
    void OnAim(const Game::Aim& aim);
    void OnCancel();
    void OnBadThrow();

    Engine::Handle<Game> m_game;
    Engine::Handle<GameScreen> m_screen;
    Engine::Handle<ControlsArea> m_controls;
    Engine::Handle<ThrowControlArea> m_throwPad;
    Engine::Handle<ActivePlayerHighlighter> m_highlighter;
    Engine::Vector3 m_target;
    float m_catchRange;
    Style m_style;
    double m_startTime;
};

}  // namespace ThrowLessonKit
}  // namespace Brim
