/*
 * Puts a chosen play on the field and works out how hard each receiver is to cover. Both ApplyPlay
 * overloads remember the play and then go through FieldSide, which returns the old figures to the
 * pool, draws cards and spawns one figure for each part that gets a card. Only the offence goes on
 * to AssignCoverDifficulties, which works on the list that FieldSide has just filled and so has to
 * come second. Cards and settings come from the current InGameModeSetup.
 */
#include "framework/core/ListExtensions.h"
#include "framework/core/pools/SceneObjectPoolController.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/TackledParticles.h"
#include "game/match/figure/effects/FootstepTrail.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using Engine::Handle;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;

// The effects are looked up on the figure, so they are released before it goes back to the pool. A
// figure may lack either of them. Clearing the list last leaves no handle in it to a figure that
// has been given back.
void RemovePlayers(PlayerList& players) {
    for (const PlayerHandle& player : players) {
        if (const auto tackleEffect = player->GetComponent<TackledParticles>()) tackleEffect->ReleaseParticles();
        if (const auto trail = player->GetComponent<FootstepTrail>()) trail->ReleaseParticles();
        KW::SceneObjectPoolController::Instance()->Destroy(player->GetSceneObject());
    }
    players.clear();
}

/// Empty when the pool has run out. The figure is switched on where he plays, rather than moved there after.
PlayerHandle SpawnPlayer(const Handle<Transform>& parent) {
    const Handle<SceneObject> object = KW::SceneObjectPoolController::Instance()->Instantiate(
        PlayerStats::BuildPrefab(), parent, {}, Engine::NoRotation);
    return object ? object->GetComponent<Player>() : nullptr;
}

/// A spot that the side has no card for stays empty. `initArguments` follow the part and the card in Player::Init.
template <class Part>
void FieldSide(BasePlay<Part>& play, PlayerList& players, const Handle<Transform>& parent, auto... initArguments) {
    // The type of the part decides whose cards are used: offensive parts take the friendly side's,
    // defensive parts the other side's.
    constexpr bool isFriendly = std::is_same_v<Part, OffensivePlayerPlay>;
    InGameModeSetup& setup = InGameModeSetup::Current();
    play.Init();
    RemovePlayers(players);
    // Has to come before the loop, which allocates the side's cards anew.
    setup.UnallocatePlayers(isFriendly);

    // Counts the players really fielded for each role, so the names have no gaps: if the second of
    // three spots with one role gets no card, the other two end in 0 and 1.
    std::map<eRole, int> placed;
    for (const Ref<Part>& part : play.m_players) {
        if (part->Disabled) continue;
        const eRole role = part->m_formation.m_role;
        const Ref<PlayerStats> stats = setup.AllocatePlayer(role, isFriendly, true);
        const PlayerHandle player = stats ? SpawnPlayer(parent) : PlayerHandle();
        if (!player) continue;

        stats->AssignedRole = role;
        players.push_back(player);
        player->Init(part, stats, initArguments...);
        player->GetSceneObject()->SetName(fmt::format("{}-{}", Engine::EnumName(role), placed[role]++));
    }
}

// Every route other than Straight and Stop uses the angle curves. The result refers into
// `settings`, which must outlive it.
const RouteTypeCoverDifficulty& CoverCurvesFor(eReceiverRoute route, const CoverSettings& settings) {
    if (route == eReceiverRoute::Straight) return settings.m_straightRouteDifficulty;
    return route == eReceiverRoute::Stop ? settings.m_stopRouteDifficulty : settings.m_angleRouteDifficulty;
}

/// Puts the receivers in a weighted random order, after the one at `focusPosition`.
PlayerList DrawReceiverOrder(PlayerList receivers, std::vector<int> weights, std::string_view focusPosition) {
    PlayerList order;
    // `weights` runs parallel to `receivers`, so both lose the same index: taking B from A, B, C
    // with weights 5, 3, 2 leaves A, C with 5, 2. The weight goes first, because its index is
    // computed from an iterator that erasing the receiver invalidates. Both lists are copies, so
    // the caller's stay whole.
    const auto take = [&](PlayerList::iterator receiver) {
        order.push_back(*receiver);
        weights.erase(weights.begin() + (receiver - receivers.begin()));
        receivers.erase(receiver);
    };

    const auto isFocus = [&](const PlayerHandle& player) {
        return player->OffensivePlay->PositionName == focusPosition;
    };
    // When nobody plays the focus position, the whole order is drawn by weight.
    if (const auto focus = std::ranges::find_if(receivers, isFocus); focus != receivers.end()) take(focus);
    while (!receivers.empty())
        take(std::ranges::find(receivers,
                               KW::ListExtensions::GetRandomElement(receivers, weights, GameRandom::Value())));
    return order;
}

}  // namespace

void PlayManager::ApplyPlay(const Ref<OffensivePlay>& play, Players& players, float scrimmage,
                            Engine::Vector3 playDirection, const Handle<Transform>& playerParent) {
    LastOffensive = play;
    // The index stays as it was when the play is not among those on offer.
    for (int i = 0; i < std::ssize(OffensivePlays()); ++i)
        if (OffensivePlays()[i] == play) SelectedPlayIndex = i;

    // The hotter of the two values counts: -0.2 and 0.4 give 0.4.
    FieldSide(*play, players, playerParent, scrimmage, playDirection, std::max(play->PlayTypeHeat, play->Heat));
    AssignCoverDifficulties(*play, players);
}

void PlayManager::ApplyPlay(const Ref<DefensivePlay>& play, Players& players, float scrimmage,
                            Engine::Vector3 playDirection, const Handle<Transform>& playerParent) {
    LastDefensive = play;
    FieldSide(*play, players, playerParent, scrimmage, playDirection);
}

// Does nothing unless the setting is on. Receivers and their positions are gathered in step, so
// that each weight belongs to the receiver at the same index. The difficulties are then dealt out
// in the drawn order, the first of them to the focus receiver if there is one.
void PlayManager::AssignCoverDifficulties(const OffensivePlay& play, const Players& players) const {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    if (!setup.GameplayConfig->m_coverSettings.m_assignedDifficulty) return;

    Players receivers;
    std::vector<std::string> positions;
    for (const PlayerHandle& player : players) {
        if (!HasRole(eRole::Receivers, player->Role)) continue;
        receivers.push_back(player);
        positions.push_back(player->Stats->m_position);
    }

    const std::vector<int> weights = setup.GameplayConfig->GetPlayerProbabilityWeightings(play.m_name, positions);
    const Players order = DrawReceiverOrder(receivers, weights, OverrideFocusReceiver);
    // The shorter list sets the end: with four receivers and three difficulties, the one drawn
    // last is given none here.
    for (size_t i = 0; i < std::min(order.size(), setup.m_coverDifficulties.size()); ++i)
        PopulateCoverDifficulty(play.m_name, *order[i], setup.m_coverDifficulties[i]);
}

void PlayManager::PopulateCoverDifficulty(std::string_view playName, Player& receiver, float baseDifficulty) {
    if (!receiver.OffensivePlay) return;

    const GameplayConfiguration& config = *InGameModeSetup::Current().GameplayConfig;
    // With bounds of 0.2 and 0.8, a base difficulty of 0.25 becomes 0.35. With 0 and 1 it stays as
    // it is.
    float min = 0;
    float max = 1;
    config.GetPlayRouteDifficulities(playName, receiver.OffensivePlay->PositionName, min, max);
    const float difficulty = Engine::Lerp(min, max, baseDifficulty);

    const RouteTypeCoverDifficulty& curves =
        CoverCurvesFor(receiver.OffensivePlay->ReceiverRouteType, config.m_coverSettings);
    // The raw value is only stored. The curves are all evaluated at the value scaled for this play
    // and position.
    receiver.CoverDifficulty = CoverDifficultySettings{
        .m_rawDificulty = baseDifficulty,
        .m_normalisedDifficulty = difficulty,
        .m_fakeOut = curves.m_fakeoutDifficulty.Evaluate(difficulty),
        .m_direction = curves.m_directionDifficulty.Evaluate(difficulty),
        .m_lookahead = curves.m_lookaheadDifficulty.Evaluate(difficulty),
        .m_distance = curves.m_distanceDifficulty.Evaluate(difficulty),
        .m_speedMultiplier = curves.m_speedMultiplier.Evaluate(difficulty),
        .m_accelerationMultiplier = curves.m_accelerationMultiplier.Evaluate(difficulty),
    };
}

}  // namespace Brim
