#include "game/harness/MatchCommands.h"

#include "engine/platform/Screen.h"
#include "game/devtools/drive/Driver.h"
#include "game/harness/Autoplay.h"
#include "game/harness/FieldSense.h"
#include "game/harness/Thumb.h"
#include "game/match/controls/KickControls.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/rules/MatchStats.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/plays/OffensivePlay.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;

namespace {

// Seconds.
constexpr double kPatience = 20;
constexpr float kStagedTimeLeft = 60;
constexpr double kSettlingTime = 0.6;  ///< The HUD takes no tap in a down's first moments.

constexpr float kMetresOutOfReach = 60;
constexpr float kSidewaysSpeed = 2;  ///< Metres a second.
constexpr float kFirstPullPixels = 60;
constexpr int kAimCorrections = 10;

Game& Match() {
    if (!Game::Instance() || !GameScreen::Instance()) throw StepFailure("there is no match");
    return *Game::Instance();
}

template <class Enum>
Enum Named(const std::string& name) {
    const std::optional<Enum> value = ParseEnum<Enum>(name, true);
    if (!value) throw StepFailure("nothing is called " + name);
    return *value;
}

void PlayToTheEnd(Driver& driver, const ScriptLine& line) {
    if (line.Words().empty()) return Autoplay(driver, driver.Options().seed);
    AutoplayUntil(driver, driver.Options().seed, Named<ePlayState>(line.Text()));
}

void OfferPlay(Driver&, const ScriptLine& line) {
    Match();
    PlayManager& plays = *PlayManager::Instance();
    plays.ForceOffensive = plays.FindOffensivePlay(line.Text());
    if (!plays.ForceOffensive) throw StepFailure("there is no such play");
}

void LineUp(Driver& driver, const ScriptLine& line) {
    const std::vector<float> numbers = line.Numbers(2);
    const int down = RoundToInt(numbers[0]) - 1;
    const int scrimmage = Game::GOAL_LINE_YDS - RoundToInt(numbers[1]);
    Game& game = Match();
    // The fourth down is counted only once the player has chosen what to do with it.
    game.SetDebugPlayValues({.down = std::min(down, Game::LAST_DOWN - 1),
                             .scrimmage = scrimmage,
                             .time = kStagedTimeLeft,
                             .target = std::min(scrimmage + Game::FIRST_DOWN_YDS, Game::GOAL_LINE_YDS)});
    game.State().IsClockStopped = false;
    if (down == Game::LAST_DOWN) game.ChangeState(ePlayState::FieldGoal4thDownChoice);
    driver.Wait(kSettlingTime);
}

void ClearDefence(Driver&, const ScriptLine&) {
    const Game& game = Match();
    for (const Handle<Player>& defender : game.OpponentPlayers())
        defender->GetTransform()->SetPosition(defender->Position() - game.PlayDirection * kMetresOutOfReach);
}

void ThrowTo(Driver& driver, const ScriptLine& line) {
    const Game& game = Match();
    const Handle<Player> receiver = game.GetPlayer(Named<eRole>(line.Text()));
    const Handle<ThrowControlArea> pad = GameScreen::Instance()->GetComponentInChildren<ThrowControlArea>();
    if (!receiver || !pad) throw StepFailure("no such pass can be thrown now");
    const float forwards = PlayerData::AreThrowControlsInverted() ? -1 : 1;

    Thumb thumb(0);
    thumb.Press(PassGrip(forwards < 0));
    driver.Step();
    thumb.MoveTo(thumb.Position() + Vector2(0, forwards * kFirstPullPixels));
    driver.Step();
    for (int correction = 0; correction < kAimCorrections; ++correction) {
        if (!game.IsAiming()) throw StepFailure("the drag does not aim");
        const Vector3 error = FieldSense::LeadPoint(*game.BallHolder(), *receiver) - game.AimPos;
        const Vector2 metres = Vector2(error.x, error.z) * game.PlayDirection.z;
        thumb.MoveTo(thumb.Position() + metres * forwards / pad->MetresPerPixel());
        driver.Step();
    }
    thumb.Lift();
    driver.Step();
}

std::string Heading(const Game& game) {
    if (!game.BallHolder()) return "none";
    const float rightwards = game.BallHolder()->Velocity.x * game.PlayDirection.z;
    return rightwards > kSidewaysSpeed ? "right" : rightwards < -kSidewaysSpeed ? "left" : "straight";
}

std::string Pace(const Game& game) { return game.BallHolder() && game.BallHolder()->IsBoosted() ? "sprint" : "normal"; }

std::string Jukes(const Game& game) {
    const Handle<MatchStats> stats = game.GetComponentInChildren<MatchStats>();
    if (!stats) throw StepFailure("the match keeps no statistics");
    return std::to_string(stats->Jukes + stats->GassedJukes);
}

/// The kick bar that a tap would now stop well inside its mark.
std::string BarInGreen(const Game&) {
    using enum KickControls::eKickPhase;
    const Handle<KickControls> bars = GameScreen::Instance()->KickControls();
    if (!bars->ShouldAllowConfirm()) return "none";
    if (bars->KickPhase() == Aim && std::abs(bars->GetAimLerp(true)) < 0.5f) return "aim";
    return bars->KickPhase() == Power && bars->GetPowerLerp() > 1.1f ? "power" : "none";
}

/// The place of the play on the field among those on offer.
std::string PickedPlay(const Game&) {
    const PlayManager& plays = *PlayManager::Instance();
    const auto& offer = plays.OffensivePlays();
    return std::to_string(std::ranges::find(offer, plays.LastOffensive) - offer.begin());
}

/// How many receivers of the attack have taken the field.
std::string Receivers(const Game& game) {
    return std::to_string(std::ranges::count_if(
        game.FriendlyPlayers(), [](const Handle<Player>& player) { return player && player->Role == eRole::wr; }));
}

struct Fact {
    std::string_view name;
    std::string (*read)(const Game&);
};

constexpr Fact kFacts[] = {
    {"state", [](const Game& game) { return EnumName(game.PlayState()); }},
    {"play", PickedPlay},
    {"receivers", Receivers},
    {"holder", [](const Game& game) { return game.BallHolder() ? EnumName(game.BallHolder()->Role) : "none"; }},
    {"heading", Heading},
    {"pace", Pace},
    {"jukes", Jukes},
    {"green", BarInGreen},
    {"quarter", [](const Game& game) { return std::to_string(game.Quarter() + 1); }},
    {"score", [](const Game& game) { return std::to_string(game.PlayerScore()); }},
    {"timeouts", [](const Game& game) { return std::to_string(game.TimeoutsRemaining()); }},
    {"clock", [](const Game& game) -> std::string { return game.IsClockStopped() ? "stopped" : "running"; }},
    {"forfeit", [](const Game& game) { return EnumName(game.ForfeitType); }},
};

void AwaitFact(Driver& driver, const ScriptLine& line, double seconds) {
    const std::vector<std::string> words = line.Words();
    const auto fact = words.size() == 2 ? std::ranges::find(kFacts, words[0], &Fact::name) : std::end(kFacts);
    if (fact == std::end(kFacts)) throw StepFailure("give a fact's name and a value");
    const auto obstacle = [&] {
        const std::string value = fact->read(Match());
        return value == words[1] ? "" : "it is " + value;
    };
    driver.WaitUntilClear(obstacle, seconds);
}

void WaitMatch(Driver& driver, const ScriptLine& line) { AwaitFact(driver, line, kPatience); }
void CheckMatch(Driver& driver, const ScriptLine& line) { AwaitFact(driver, line, 0); }

constexpr DriveCommand kCommands[] = {
    {"autoplay", "[STATE]", "The bot plays to the end of the match, or on until it next comes to that play state",
     PlayToTheEnd},
    {"offer-play", "NAME", "Makes this the first play on offer, from the next down on", OfferPlay},
    {"line-up", "DOWN YARDS", "Stages a down this far from the goal, at 0-0 with the clock running", LineUp},
    {"clear-defence", "", "Puts the defenders far behind the play", ClearDefence},
    {"throw-to", "ROLE", "Drags until the aim leads this receiver, and lets go", ThrowTo},
    {"check-match", "FACT VALUE",
     "Demands it now: state, play, receivers, holder, heading, pace, jukes, green, quarter, score, timeouts, clock, "
     "forfeit",
     CheckMatch},
    {"wait-match", "FACT VALUE", "Waits until it is so", WaitMatch},
};

}  // namespace

std::span<const DriveCommand> MatchCommands() { return kCommands; }

}  // namespace Brim
