#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/cards/league/Role.h"

// Points in a play are metres from the middle of the line of scrimmage: x across, z towards the end zone under attack.
namespace Brim {

struct FormationPosition {
    eRole m_role = eRole::None;
    Engine::Vector3 m_position{};
};

struct Formation : Engine::Object {
    std::string m_name;
    std::vector<FormationPosition> m_players;
};

/// One player's part in a play.
class BasePlayerPlay : public Engine::Object {
public:
    virtual void Init() {}

    FormationPosition m_formation;
    std::string PositionName;  ///< "wr_1". Set when the play is prepared.
    bool Disabled = false;     ///< Nobody takes the field for it.

protected:
    BasePlayerPlay() = default;
    explicit BasePlayerPlay(const FormationPosition& formation) : m_formation(formation) {}
};

/// Where one side lines up, and what each of its players does after the snap.
template <class Part>
class BasePlay : public Engine::Object {
public:
    /// Names and prepares the parts. Only the first call does anything.
    void Init() {
        if (std::exchange(m_init, true)) return;
        std::map<eRole, int> counts;
        for (const Engine::Ref<Part>& part : m_players) {
            const eRole role = part->m_formation.m_role;
            part->PositionName = Engine::EnumName(role) + "_" + std::to_string(counts[role]++);
            part->Init();
        }
    }

    std::string m_name;
    Engine::Ref<Formation> m_formation;
    std::vector<Engine::Ref<Part>> m_players;

private:
    bool m_init = false;
};

}  // namespace Brim
