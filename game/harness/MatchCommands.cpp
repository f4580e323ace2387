#include "game/harness/MatchCommands.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/camera/CameraManager.h"
#include "game/devtools/drive/Driver.h"
#include "game/devtools/drive/ScreenReader.h"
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
/// From where a pass comes down to the nearest defender, for the receiver to count as open.
constexpr float kClearMetres = 1.5f;
/// Seconds of the down that a pass to a receiver waits for one to come open.
constexpr double kOpeningPatience = 15;
/// Seconds between calling off an aim and looking again.
constexpr double kSecondLook = 0.2;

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

/// As the developer's page ends a match: at once, the player's side a point ahead or a point behind.
void EndMatch(Driver&, const ScriptLine& line) {
    const std::string outcome = line.Text();
    if (outcome != "won" && outcome != "lost") throw StepFailure("a match ends won or lost");
    Match().SetDebugState(outcome == "won" ? Game::eDebugState::Win : Game::eDebugState::Lose);
}

void OfferPlay(Driver&, const ScriptLine& line) {
    Match();
    PlayManager& plays = *PlayManager::Instance();
    plays.ForceOffensive = plays.FindOffensivePlay(line.Text());
    if (!plays.ForceOffensive) throw StepFailure("there is no such play");
}

void LineUp(Driver& driver, const ScriptLine& line) {
    const std::vector<float> numbers = line.Numbers(line.Words().size() == 3 ? 3 : 2);
    const int down = RoundToInt(numbers[0]) - 1;
    const int scrimmage = Game::GOAL_LINE_YDS - RoundToInt(numbers[1]);
    Game& game = Match();
    // The fourth down is counted only once the player has chosen what to do with it.
    game.SetDebugPlayValues({.down = std::min(down, Game::LAST_DOWN - 1),
                             .scrimmage = scrimmage,
                             .time = numbers.size() == 3 ? numbers[2] : kStagedTimeLeft,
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

/// Whether a pass thrown to him now would come down ahead of him, with room around it.
bool LooksOpen(const Game& game, const Player& receiver) {
    const Player& passer = *game.BallHolder();
    const Vector3 point = FieldSense::LeadPoint(passer, receiver);
    return FieldSense::IsHeadingFor(receiver, point) && FieldSense::SeparationAt(game, passer, point) >= kClearMetres;
}

/// Whether the game marks the pass as now aimed as one that this receiver would reach, and no defender might.
bool IsMarkedOpen(const Game& game, const Player& receiver) {
    const auto mark = [](const Player& player) {
        const auto& dictionary = player.DataDictionary();
        return dictionary ? dictionary->GetString("is_active") : "";
    };
    if (mark(receiver) != "Catcher") return false;
    return std::ranges::none_of(game.OpponentPlayers(), [&](const Handle<Player>& defender) {
        const std::string seen = mark(*defender);
        return seen == "Defender" || seen == "Warning";
    });
}

/// The side's players of the role, the first of them first; none when the role names none of the side's receivers.
std::vector<Handle<Player>> ReceiversOf(const Game& game, eRole role, const Handle<Player>& first) {
    if (!first->IsPlayerTeam() || !HasRole(eRole::Receivers, role)) return {};
    std::vector<Handle<Player>> receivers{first};
    for (const Handle<Player>& player : game.FriendlyPlayers())
        if (player && player != first && player->Role == role) receivers.push_back(player);
    return receivers;
}

/// Moves the thumb a step at a time, bringing the aim onto the point that leads the receiver.
void Aim(Driver& driver, Thumb& thumb, const ThrowControlArea& pad, const Player& receiver, int steps) {
    const Game& game = *Game::Instance();
    const float forwards = PlayerData::AreThrowControlsInverted() ? -1 : 1;
    for (int step = 0; step < steps; ++step) {
        if (!game.IsAiming()) throw StepFailure("the drag does not aim");
        const Vector3 error = FieldSense::LeadPoint(*game.BallHolder(), receiver) - game.AimPos;
        const Vector2 metres = Vector2(error.x, error.z) * game.PlayDirection.z;
        thumb.MoveTo(thumb.Position() + metres * forwards / pad.MetresPerPixel());
        driver.Step();
    }
}

Vector2 Grip() { return PassGrip(PlayerData::AreThrowControlsInverted()); }
/// From the grip, far enough for the pad to start aiming.
Vector2 FirstPull() { return {0, (PlayerData::AreThrowControlsInverted() ? -1 : 1) * kFirstPullPixels}; }

void ThrowTo(Driver& driver, const ScriptLine& line) {
    const Game& game = Match();
    const Handle<Player> receiver = game.GetPlayer(Named<eRole>(line.Text()));
    const Handle<ThrowControlArea> pad = GameScreen::Instance()->GetComponentInChildren<ThrowControlArea>();
    if (!receiver || !pad) throw StepFailure("no such pass can be thrown now");
    Thumb thumb(0);
    thumb.Press(Grip());
    driver.Step();
    thumb.MoveTo(Grip() + FirstPull());
    driver.Step();
    Aim(driver, thumb, *pad, *receiver, kAimCorrections);
    thumb.Lift();
    driver.Step();
}

/// As a player would, waits until a receiver of the role looks open, the one whom the role names alone first, and
/// lets go once the game marks him the catcher of the pass as aimed; otherwise calls the aim off, and looks again.
void PassTo(Driver& driver, const ScriptLine& line) {
    const Game& game = Match();
    const eRole role = Named<eRole>(line.Text());
    const Handle<Player> named = game.GetPlayer(role);
    const Handle<ThrowControlArea> pad = GameScreen::Instance()->GetComponentInChildren<ThrowControlArea>();
    if (!named || !pad) throw StepFailure("no such pass can be thrown now");
    const std::vector<Handle<Player>> receivers = ReceiversOf(game, role, named);
    if (receivers.empty()) throw StepFailure("that role names none of the side's receivers");

    const Vector2 grip = Grip();
    Thumb thumb(0);
    thumb.Press(grip);
    driver.Step();
    const double deadline = Time::UnscaledNow() + kOpeningPatience;
    for (size_t next = 0;;) {
        if (Time::UnscaledNow() >= deadline) throw StepFailure("no receiver of that role came open");
        if (!game.BallHolder()) throw StepFailure("nobody has the ball");
        // Each in turn, from the one after the last who was tried.
        std::optional<size_t> open;
        for (size_t offset = 0; offset < receivers.size() && !open; ++offset)
            if (LooksOpen(game, *receivers[(next + offset) % receivers.size()]))
                open = (next + offset) % receivers.size();
        if (!open) {
            driver.Step();
            continue;
        }
        const Player& receiver = *receivers[*open];
        thumb.MoveTo(grip + FirstPull());
        driver.Step();
        Aim(driver, thumb, *pad, receiver, kAimCorrections);
        if (LooksOpen(game, receiver) && IsMarkedOpen(game, receiver)) break;
        // Back on the pad, the finger calls the throw off; the play goes on a moment before he looks again.
        thumb.MoveTo(grip);
        driver.Wait(kSecondLook);
        next = *open + 1;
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
    {"camera",
     [](const Game&) {
         const auto cameras = KW::CameraManager::CameraManager::Instance();
         return cameras ? cameras->GetActiveCameraId() : std::string("none");
     }},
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

bool IsTossShown() {
    const auto screen = KW::Frontend::FEScreenManager::Instance()->GetCurrentScreen();
    return screen && screen->GetName() == "CoinTossScreen";
}

/// Taps through the toss as a player would: heads when the call is his, and receive when the choice is.
void GoThroughCoinToss(Driver& driver, const ScriptLine&) {
    driver.WaitUntilClear([] { return IsTossShown() ? "" : "the coin toss is not shown"; }, kPatience);
    const auto toss = KW::Frontend::FEScreenManager::Instance()->GetComponentOnScreen<KW::Frontend::UIDataDictionary>(
        "CoinTossScreen");
    Thumb thumb(0);
    for (int step = 0; step < 6 && IsTossShown(); ++step) {
        const std::string state = toss->GetVariable("state").ToString();
        const std::string button = state == "CoinChoice" ? "Heads" : state == "PlayerChoice" ? "Receive" : "Next";
        std::optional<Vector2> point;
        driver.WaitUntilClear(
            [&] {
                const ScreenReader::Reach reach = ScreenReader::FindTapPoint({button});
                point = reach.point;
                return point ? "" : reach.obstacle;
            },
            kPatience);
        thumb.Tap(*point);
        driver.Wait(kSettlingTime);
    }
    if (IsTossShown()) throw StepFailure("the coin toss does not end");
}

constexpr DriveCommand kCommands[] = {
    {"coin-toss", "",
     "Taps through the lesson's coin toss: heads when the call is the player's, receive when the choice is",
     GoThroughCoinToss},
    {"autoplay", "[STATE]", "The bot plays to the end of the match, or on until it next comes to that play state",
     PlayToTheEnd},
    {"end-match", "won|lost", "Ends the match now, the player a point ahead or a point behind", EndMatch},
    {"offer-play", "NAME", "Makes this the first play on offer, from the next down on", OfferPlay},
    {"line-up", "DOWN YARDS [SECONDS]",
     "Stages a down this far from the goal, at 0-0 with the clock running, and a minute or that long left in the "
     "quarter",
     LineUp},
    {"clear-defence", "", "Puts the defenders far behind the play", ClearDefence},
    {"throw-to", "ROLE", "Drags until the aim leads this player, and lets go", ThrowTo},
    {"pass-to", "ROLE",
     "Waits until a receiver of this role is open, and lets go once the game marks him the catcher of the pass as "
     "aimed",
     PassTo},
    {"check-match", "FACT VALUE",
     "Demands it now: state, play, receivers, holder, heading, pace, jukes, green, quarter, score, timeouts, clock, "
     "forfeit, camera (the live one, or the oldest of a blend)",
     CheckMatch},
    {"wait-match", "FACT VALUE", "Waits until it is so", WaitMatch},
};

}  // namespace

std::span<const DriveCommand> MatchCommands() { return kCommands; }

}  // namespace Brim
