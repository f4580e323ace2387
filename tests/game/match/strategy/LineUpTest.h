#pragma once

#include "game/config/match/GameplayConfiguration.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {

/// The real playbook and two equal sides on an empty field, with no match running.
class LineUpTest : public GameDataTest {
protected:
    LineUpTest();

    /// Fields both sides at midfield, ready for the snap.
    void LineUp(const Engine::Ref<Brim::OffensivePlay>& offence, const Engine::Ref<Brim::DefensivePlay>& defence);
    void LineUp(std::string_view offence, std::string_view defence);
    /// By the name of his object: "wr-0". The offence comes first.
    Brim::PlayerHandle Find(std::string_view name) const;

    static Brim::InGameModeSetup& MatchSetup() { return Brim::InGameModeSetup::Current(); }
    static Brim::GameplayConfiguration& Config() { return *MatchSetup().GameplayConfig; }

    Engine::Handle<Brim::PlayManager> m_plays;
    Engine::Handle<Engine::Transform> m_parent;
    Engine::Vector3 m_direction = Engine::Axis::Forward;
    Brim::PlayerList m_offence;
    Brim::PlayerList m_defence;
};

}  // namespace Tests
