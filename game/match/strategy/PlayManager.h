#pragma once

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "game/match/strategy/PlayBuckets.h"
#include "game/match/strategy/Playbook.h"
#include "game/matchsetup/GameplayMods.h"

namespace Brim {

class Player;

/// Holds the playbook. For each down it offers plays and picks the defence's reply to each, and it puts the players of
/// a chosen play on the field.
class PlayManager : public KW::SingletonComponent<PlayManager>, public Playbook {
public:
    using Players = std::vector<Engine::Handle<Player>>;

    static void Describe(Engine::Type<PlayManager>& type);
    static constexpr bool HasRoute(eRole role) { return HasRole(eRole::qb | eRole::Receivers, role); }

    /// Once a match: takes on its configuration and its gameplay mods.
    void Init();
    /// Init keeps what this has set.
    void SetKickOffPlays(std::string_view offensive, std::string_view defensive);
    void ClearHeat();

    /// Draws a primary and an alternate offer. After Init neither is empty, and every play has its reply.
    void PickRandomPlays(bool isConversion, bool isShortYards);
    const std::vector<Engine::Ref<OffensivePlay>>& OffensivePlays() const { return CurrentOffer().plays; }
    /// The replies, index by index.
    const std::vector<Engine::Ref<DefensivePlay>>& DefensivePlays() const { return CurrentOffer().replies; }
    void AlternatePlayOffer() { m_usePrimaryPlays = !m_usePrimaryPlays; }
    bool DoAlternatePlaysVary() const;
    Engine::Ref<DefensivePlay> GetDefensivePlay(const Engine::Ref<OffensivePlay>& offensive, bool useShortYards) const;

    /// Replaces `players` with those of the play. `scrimmage` is metres along the direction.
    void ApplyPlay(const Engine::Ref<OffensivePlay>& play, Players& players, float scrimmage,
                   Engine::Vector3 playDirection, const Engine::Handle<Engine::Transform>& playerParent);
    void ApplyPlay(const Engine::Ref<DefensivePlay>& play, Players& players, float scrimmage,
                   Engine::Vector3 playDirection, const Engine::Handle<Engine::Transform>& playerParent);
    static void PopulateCoverDifficulty(std::string_view playName, Player& receiver, float baseDifficulty);

    std::string m_playbook = "Match/Playbook";  ///< The asset that is read on waking.

    Engine::Ref<OffensivePlay> OffensiveGoalPlay;
    Engine::Ref<DefensivePlay> DefensiveGoalPlay;
    Engine::Ref<OffensivePlay> OffensiveKickOffPlay;
    Engine::Ref<DefensivePlay> DefensiveKickOffPlay;
    std::vector<Engine::Ref<DefensivePlay>> RandomDefensivePlays;  ///< All but those for kicks.

    Engine::Ref<OffensivePlay> LastOffensive;  ///< The plays on the field.
    Engine::Ref<DefensivePlay> LastDefensive;
    int SelectedPlayIndex = -1;  ///< In the current offer; -1 until one of its plays is applied.
    bool m_usePrimaryPlays = true;
    std::map<eOffensivePlayType, float> PlayTypeHeat;

    // For developers and lessons.
    bool ShowDefensivePlay = false;
    bool RunningPlaysOnly = false;
    std::string OverrideFocusReceiver;  ///< The position that takes the first cover difficulty.
    Engine::Ref<OffensivePlay> ForceOffensive;
    Engine::Ref<DefensivePlay> ForceDefensive;

private:
    using Plays = PlayBuckets::Plays;
    using Groups = std::vector<Plays>;

    struct Offer {
        Plays plays;
        std::vector<Engine::Ref<DefensivePlay>> replies;
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ApplyPlaySettings();
    Groups ChooseGroups(const char* defaultTags, GameplayMods::eModType modType) const;
    Groups ResolveGroups(std::string_view tags) const;

    const Offer& CurrentOffer() const { return m_offers[m_usePrimaryPlays ? 0 : 1]; }
    void InitRandomPlays(Offer& offer, bool isConversion, bool isShortYards);
    void AddPlays(Offer& offer, bool isConversion, bool isShortYards);
    void AddDeveloperPlays(Offer& offer, bool isShortYards);
    void AddPlay(Offer& offer, const Plays& group);
    Engine::Ref<DefensivePlay> DrawReply(const OffensivePlay& offensive, const std::vector<DefencePlayList>& playList,
                                         const Engine::Ref<DefensivePlay>& omit) const;
    Engine::Ref<DefensivePlay> DefaultReply(const OffensivePlay& offensive, bool useShortYards) const;
    Engine::Ref<DefensivePlay> ChooseReply(const Engine::Ref<OffensivePlay>& offensive, bool useShortYards) const;

    void AssignCoverDifficulties(const OffensivePlay& play, const Players& players) const;

    void DrawDebugPage();
    void RestartOffer();

    PlayBuckets m_buckets;
    Groups m_standardPlays;
    Groups m_shortPlays;
    Groups m_conversionPlays;
    std::array<Offer, 2> m_offers;  ///< Primary and alternate.
    std::unordered_map<Engine::Ref<OffensivePlay>, Engine::Ref<DefensivePlay>> m_lastDefensivePlay;
};

}  // namespace Brim
