/*
 * Draws the plays on offer and a defensive reply for each. Awake loads the playbook and sorts it
 * into buckets, Init turns the configuration and mods into groups of plays, and PickRandomPlays
 * then draws one play per group for each of two offers, so the three must run in that order. Heat,
 * kept on the plays and in PlayTypeHeat, steers the replies towards later steps of the defence
 * lists. Both offers share m_offers, which is how a draw avoids plays already shown.
 */
#include "game/match/strategy/PlayManager.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/ListExtensions.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using Engine::Ref;

// Each comma-separated group fills one place in the offer, so these lists give three plays each.
constexpr const char* kStandardTags = "short&far_yards, long&far_yards, run&far_yards";
constexpr const char* kShortYardageTags = "short&near_yards, long&near_yards, run&near_yards";
// The repeated group is deliberate in effect: a conversion offers two short passes and a run.
constexpr const char* kConversionTags = "short&near_yards, short&near_yards, run&near_yards";

const GameplayConfiguration& Config() { return *InGameModeSetup::Current().GameplayConfig; }

template <class T>
T Draw(const std::vector<T>& list) {
    return KW::ListExtensions::GetRandomElement(list, GameRandom::Value());
}

// A run goes to the first rb found. Other plays draw among the wr and te parts, and the result is
// null if none qualifies. IsRunningPlay must be up to date before the call.
Ref<OffensivePlayerPlay> ChooseTargetReceiver(const OffensivePlay& play) {
    std::vector<Ref<OffensivePlayerPlay>> candidates;
    for (const Ref<OffensivePlayerPlay>& part : play.m_players) {
        const eRole role = part->m_formation.m_role;
        if (play.IsRunningPlay && role == eRole::rb) return part;

        // A route of 4 points has indices 0 to 3, so a minimum catch index of 4 is never reached.
        const bool neverOpens =
            Config().m_enableMinRouteCatchIndex && part->m_minCatchIndex >= std::ssize(part->m_route);
        if (!play.IsRunningPlay && HasRole(eRole::wr | eRole::te, role) && !neverOpens) candidates.push_back(part);
    }
    return candidates.empty() ? nullptr : Draw(candidates);
}

/// From 0 against a much weaker side to 1 against a much stronger one.
float OpponentStrength() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const float gap = setup.OpponentTeam()->TotalPower - setup.PlayerTeam()->TotalPower;
    // With a range of 100, a gap of 50 gives (0.5 + 1) / 2 = 0.75, and gaps beyond 100 either way
    // end at 0 or 1. Testing for 0 first avoids 0 / 0 if the range is 0.
    return gap == 0 ? 0.5f : Engine::Clamp01((gap / Config().m_defensivePlayPowerRange + 1) / 2);
}

}  // namespace

ENGINE_REGISTER(PlayManager);

void PlayManager::Describe(Engine::Type<PlayManager>& type) { type.Field("m_playbook", &PlayManager::m_playbook); }

void PlayManager::Awake() {
    SingletonComponent::Awake();
    // Replaces the Playbook part of this object; the searches and buckets below read from it.
    Playbook::operator=(Load(m_playbook));

    OffensiveGoalPlay = FindOffensivePlay(eOffensivePlayType::FieldGoal);
    DefensiveGoalPlay = FindDefensivePlay(eDefensivePlayType::FieldGoal);
    for (const Ref<DefensivePlay>& play : m_defensivePlays)
        if (play->m_type == eDefensivePlayType::Standard || play->m_type == eDefensivePlayType::Tutorial)
            RandomDefensivePlays.push_back(play);
    // The buckets hold their own list of references to the same play objects, so heat and route
    // changes show through, but a later change to m_enabled does not move a play between buckets.
    m_buckets = PlayBuckets(m_offensivePlays);
    ClearHeat();
}

void PlayManager::Init() {
    const char* kickOff = Config().m_newKickoffRules ? kKickOffNewRules : kKickOff;
    if (!OffensiveKickOffPlay) OffensiveKickOffPlay = FindOffensivePlay(kickOff);
    if (!DefensiveKickOffPlay) DefensiveKickOffPlay = FindDefensivePlay(kickOff);

    // Must come before the groups are chosen: they are copies of the bucket contents, so a play
    // disabled afterwards would still be drawn.
    ApplyPlaySettings();
    m_standardPlays = ChooseGroups(kStandardTags, GameplayMods::eModType::standard_play_tags);
    m_shortPlays = ChooseGroups(kShortYardageTags, GameplayMods::eModType::short_play_tags);
    m_conversionPlays = ChooseGroups(kConversionTags, GameplayMods::eModType::conversion_play_tags);
}

void PlayManager::SetKickOffPlays(std::string_view offensive, std::string_view defensive) {
    const Ref<OffensivePlay> receiving = FindOffensivePlay(offensive);
    const Ref<DefensivePlay> kicking = FindDefensivePlay(defensive);
    // Both plays are replaced together or not at all, so a mistyped name cannot leave a mismatched
    // pair.
    if (!receiving || !kicking) {
        Engine::Log::Error(fmt::format("No kick-off plays named {} and {}", offensive, defensive), this);
        return;
    }
    OffensiveKickOffPlay = receiving;
    DefensiveKickOffPlay = kicking;
}

void PlayManager::ClearHeat() {
    for (const Ref<OffensivePlay>& play : m_offensivePlays) play->Heat = play->PlayTypeHeat = 0;
    for (const eOffensivePlayType type : Engine::EnumValues<eOffensivePlayType>()) PlayTypeHeat[type] = 0;
}

void PlayManager::ApplyPlaySettings() {
    const PlaySettings& settings = Config().m_playSettings;
    for (const std::string& name : settings.m_disabledOffensivePlays) {
        if (const Ref<OffensivePlay> play = FindOffensivePlay(name)) {
            play->m_enabled = false;
            // The buckets were filled in Awake, before this flag was cleared, so the play has to
            // be taken out by hand.
            m_buckets.RemoveFromFixedBuckets(play);
        }
    }

    // What follows turns stopping routes into continuing ones, and applies just when the settings
    // forbid stops. It writes to the plays themselves.
    if (settings.m_allowStopRoutes) return;
    for (const Ref<OffensivePlay>& play : m_offensivePlays) {
        if (!IsScrimmagePlay(play->m_type)) continue;
        for (const Ref<OffensivePlayerPlay>& part : play->m_players)
            if (part->m_routeEnd == eRouteEndBehaviour::Stop) part->m_routeEnd = eRouteEndBehaviour::Continue;
    }
}

PlayManager::Groups PlayManager::ChooseGroups(const char* defaultTags, GameplayMods::eModType modType) const {
    Groups groups = ResolveGroups(defaultTags);
    // Each mod that matches something replaces the groups chosen so far, so the last such mod
    // wins. One that matches nothing is logged and changes nothing.
    for (const std::string& tags : InGameModeSetup::Current().m_gameplayMods.ValuesOf(modType)) {
        if (Groups modded = ResolveGroups(tags); !modded.empty()) {
            groups = std::move(modded);
        } else {
            Engine::Log::Error("No play matches the tags " + tags, this);
        }
    }
    if (!groups.empty()) return groups;

    // There must be something to play, even if it has been disabled.
    Engine::Log::Error(fmt::format("Every play with the tags {} is disabled", defaultTags), this);
    // A single group, so each offer drawn from it has one play.
    Plays anyPlay = m_offensivePlays;
    std::erase_if(anyPlay, [](const Ref<OffensivePlay>& play) { return !IsScrimmagePlay(play->m_type); });
    return {anyPlay};
}

PlayManager::Groups PlayManager::ResolveGroups(std::string_view tags) const {
    Groups groups;
    for (const PlayBuckets::TagGroup& group : m_buckets.ParsePlayTags(tags))
        if (Plays plays = m_buckets.Resolve(group); !plays.empty()) groups.push_back(std::move(plays));
    return groups;
}

void PlayManager::PickRandomPlays(bool isConversion, bool isShortYards) {
    // Both offers are emptied first, because the draws below exclude whatever m_offers holds.
    m_offers = {};
    // The alternate offer draws first, so if a group runs short it is the primary one that has to
    // repeat a play.
    InitRandomPlays(m_offers[1], isConversion, isShortYards);
    InitRandomPlays(m_offers[0], isConversion, isShortYards);
    m_usePrimaryPlays = true;
    SelectedPlayIndex = -1;
}

bool PlayManager::DoAlternatePlaysVary() const { return m_offers[0].plays != m_offers[1].plays; }

void PlayManager::InitRandomPlays(Offer& offer, bool isConversion, bool isShortYards) {
    AddPlays(offer, isConversion, isShortYards);
    // A separate pass before the replies: ChooseTargetReceiver needs IsRunningPlay, and DrawReply
    // needs the type heat copied here from the map.
    for (const Ref<OffensivePlay>& play : offer.plays) {
        play->IsRunningPlay = play->m_type == eOffensivePlayType::Run;
        play->PlayTypeHeat = PlayTypeHeat[play->GetPlayType()];
        play->TargetReceiver = ChooseTargetReceiver(*play);
    }
    for (const Ref<OffensivePlay>& play : offer.plays) {
        // Added even when null, so that replies and plays keep matching indices.
        offer.replies.push_back(GetDefensivePlay(play, isShortYards || isConversion));
        m_lastDefensivePlay[play] = offer.replies.back();
    }
}

void PlayManager::AddPlays(Offer& offer, bool isConversion, bool isShortYards) {
    if (!isConversion) AddDeveloperPlays(offer, isShortYards);
    // Developer plays stand in for the groups as soon as there is one of them. If none could be
    // drawn, the normal groups are used.
    if (!offer.plays.empty()) return;

    const Groups& groups = isConversion ? m_conversionPlays : isShortYards ? m_shortPlays : m_standardPlays;
    for (const Plays& group : groups) AddPlay(offer, group);
}

void PlayManager::AddDeveloperPlays(Offer& offer, bool isShortYards) {
    // Unlike an offer group, these never repeat a play: with none left, the offer is shorter.
    const auto add = [&](const char* type) {
        // Both tags are required, as that is the default of TagGroup: "run" with "near_yards"
        // gives the short-yardage runs.
        Plays fresh = m_buckets.Resolve({{type, isShortYards ? PlayBuckets::NEAR_YARDS : PlayBuckets::FAR_YARDS}});
        for (const Offer& made : m_offers)
            for (const Ref<OffensivePlay>& play : made.plays) std::erase(fresh, play);
        if (!fresh.empty()) offer.plays.push_back(Draw(fresh));
    };
    if (ForceOffensive) {
        // Added before the draws, so that neither of them can pick it again.
        offer.plays.push_back(ForceOffensive);
        add(PlayBuckets::LONG);
        add(PlayBuckets::RUN);
    } else if (RunningPlaysOnly) {
        for (int i = 0; i < 3; ++i) add(PlayBuckets::RUN);
    }
}

void PlayManager::AddPlay(Offer& offer, const Plays& group) {
    Plays fresh = group;
    // `offer` is itself an element of m_offers, so this strikes out plays from earlier places in
    // the same offer as well as from the other one.
    for (const Offer& made : m_offers)
        for (const Ref<OffensivePlay>& play : made.plays) std::erase(fresh, play);
    // If a group holds just A and A is already on offer, A is offered again and the place stays
    // filled.
    offer.plays.push_back(Draw(fresh.empty() ? group : fresh));
}

Ref<DefensivePlay> PlayManager::GetDefensivePlay(const Ref<OffensivePlay>& offensive, bool useShortYards) const {
    if (Ref<DefensivePlay> reply = ChooseReply(offensive, useShortYards)) return reply;
    // A play must have a defence to line up against, whatever its lists leave out.
    Engine::Log::Error("No defence answers " + offensive->m_name, this);
    return RandomDefensivePlays.empty() ? nullptr : Draw(RandomDefensivePlays);
}

// The first source that applies decides: the forced defence, the one named for the difficulty, the
// default lists, then the play's own lists. A null result makes GetDefensivePlay draw a random
// defence.
Ref<DefensivePlay> PlayManager::ChooseReply(const Ref<OffensivePlay>& offensive, bool useShortYards) const {
    if (ForceDefensive) return ForceDefensive;

    const OffensivePlay::Difficulty* difficulty = offensive->GetDifficulty(InGameModeSetup::Current().m_difficultyMode);
    if (difficulty && !difficulty->m_defence.empty()) return FindDefensivePlay(difficulty->m_defence);
    if (offensive->m_defence.empty()) return DefaultReply(*offensive, useShortYards);

    const auto last = m_lastDefensivePlay.find(offensive);
    // The previous reply to this play is passed on for omission. The default lists get null
    // instead and may repeat.
    return DrawReply(*offensive, offensive->m_defence, last == m_lastDefensivePlay.end() ? nullptr : last->second);
}

Ref<DefensivePlay> PlayManager::DefaultReply(const OffensivePlay& offensive, bool useShortYards) const {
    const DefaultDefencePlayList& lists = useShortYards ? m_defaultDefenceShortYards : m_defaultDefenceLongYards;
    switch (offensive.GetPlayType()) {
        case eOffensivePlayType::FieldGoal: return DefensiveGoalPlay;
        case eOffensivePlayType::KickOff: return DefensiveKickOffPlay;
        case eOffensivePlayType::LongPass: return DrawReply(offensive, lists.m_longPass, nullptr);
        case eOffensivePlayType::Run: return DrawReply(offensive, lists.m_running, nullptr);
        default: return DrawReply(offensive, lists.m_shortPass, nullptr);
    }
}

Ref<DefensivePlay> PlayManager::DrawReply(const OffensivePlay& offensive, const std::vector<DefencePlayList>& playList,
                                          const Ref<DefensivePlay>& omit) const {
    const int steps = static_cast<int>(playList.size());
    if (steps == 0) return nullptr;
    // Whichever heat is greater, the type's or the play's own, is added to the strength. Strength
    // 0.5 and heat 0.1 with 4 steps give 0.6 * 4 = 2.4, so step 2. The sum can pass 1 or fall
    // below 0, hence the clamp to 0 to 3.
    const float pressure = OpponentStrength() + std::max(offensive.PlayTypeHeat, offensive.Heat);
    // A copy, so the erase below leaves the playbook's list whole.
    std::vector<std::string> names =
        playList.at(Engine::Clamp(Engine::FloorToInt(pressure * steps), 0, steps - 1)).m_plays;

    // A sole name is kept even if it was the last reply; otherwise there would be nothing to draw.
    if (const auto repeat = omit ? std::ranges::find(names, omit->m_name) : names.end();
        repeat != names.end() && names.size() > 1)
        names.erase(repeat);
    return names.empty() ? nullptr : FindDefensivePlay(Draw(names));
}

}  // namespace Brim
