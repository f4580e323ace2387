#pragma once

// The earlier, four-stage form of the passing lesson: a first pass to a marked receiver, a pass that leads a running
// receiver, a pass timed past a linebacker, and a real pass that the catcher runs in for a touchdown.

#include <string>

#include "engine/core/Routine.h"
#include "game/match/flow/Game.h"
#include "game/match/players/PlayerTypes.h"

namespace Brim {

class GameScreen;

namespace OldThrowLesson {

/// The lesson's side and its opponents, before the match boots.
void SetUpMatch();
/// The four stages, on the booted match; it ends after the touchdown, or as soon as the match is given up.
Engine::Routine OldThrowTutorial(Engine::Handle<Game> game, Engine::Handle<GameScreen> screen);

/// Counts the leading passes that go wrong, and says when the instructions are due: at the threshold, then at every
/// second failure after it. A threshold below 1 never.
class LeadingFails {
public:
    explicit LeadingFails(int threshold) : m_threshold(threshold) {}
    /// Another failure; true when it opens the instructions.
    bool Fail();

private:
    int m_threshold;
    int m_fails = 0;
};

/// Whether the linebacker takes a moving pass: while he is within `range` of the receiver, or the receiver, who
/// crosses towards the right, has yet to pass him.
bool IsLaneBlocked(Engine::Vector3 receiver, Engine::Vector3 linebacker, float range);

/// What went wrong with a moving pass that a defender reached: the defence's first man is the one the receiver meets
/// after his open moment, so reaching it was late; any other is the linebacker he had yet to pass, so it was early.
std::string TimingMessage(const PlayerHandle& culprit, const PlayerList& defence);

/// Whom a defender covers in the real pass: the defence's n-th man takes the attack's n-th wide receiver or tight end,
/// and there is nobody for the men beyond the last of them.
PlayerHandle ReceiverToCover(const PlayerHandle& defender, const PlayerList& defence, const PlayerList& offence);

}  // namespace OldThrowLesson
}  // namespace Brim
