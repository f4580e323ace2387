#pragma once

#include <string_view>
#include <vector>

#include "game/matchsetup/plays/DefensivePlay.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Engine {
struct XmlNode;
}

namespace Brim {

/// Whether plays of this type are the ones offered for a down.
constexpr bool IsScrimmagePlay(eOffensivePlayType type) {
    using enum eOffensivePlayType;
    return type == LongPass || type == ShortPass || type == Run;
}

/// The catalogue of formations and plays. docs/playbook.md describes its file.
struct Playbook {
    static constexpr int kMaxPlayersPerSide = 9;
    static constexpr const char* kKickOff = "Kick Off";
    static constexpr const char* kKickOffNewRules = "Kick Off 2024";
    static constexpr const char* kKickOffTutorial = "Kick Off Tutorial";

    /// Makes plays of its own at every call, since a match changes them. Any fault throws an AssetError.
    static Playbook Read(const Engine::XmlNode& root);
    static Playbook Load(std::string_view path);

    // Each is empty when there is no such play.
    Engine::Ref<OffensivePlay> FindOffensivePlay(std::string_view name) const;
    Engine::Ref<DefensivePlay> FindDefensivePlay(std::string_view name) const;
    Engine::Ref<OffensivePlay> FindOffensivePlay(eOffensivePlayType type) const;
    Engine::Ref<DefensivePlay> FindDefensivePlay(eDefensivePlayType type) const;

    std::vector<Engine::Ref<Formation>> m_offensiveFormations;
    std::vector<Engine::Ref<Formation>> m_defensiveFormations;
    std::vector<Engine::Ref<OffensivePlay>> m_offensivePlays;
    std::vector<Engine::Ref<DefensivePlay>> m_defensivePlays;
    DefaultDefencePlayList m_defaultDefenceLongYards;
    DefaultDefencePlayList m_defaultDefenceShortYards;
};

}  // namespace Brim
