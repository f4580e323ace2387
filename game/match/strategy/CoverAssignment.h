#pragma once

#include <tsl/ordered_map.h>

#include <vector>

#include "engine/core/Handle.h"

namespace Brim {

class Player;

/// Who covers whom in one play. The two maps of lists mirror each other.
class CoverAssignment : public Engine::Object {
public:
    using Players = std::vector<Engine::Handle<Player>>;

    void AddPair(const Engine::Handle<Player>& defender, const Engine::Handle<Player>& receiver);
    void RemovePair(const Engine::Handle<Player>& defender, const Engine::Handle<Player>& receiver);
    /// Whether the others on this receiver are enough for all that they cover, so that the defender may let him go.
    bool CanRelease(const Engine::Handle<Player>& defender, const Engine::Handle<Player>& receiver) const;

    tsl::ordered_map<Engine::Handle<Player>, Players> m_receiversForDefender;  ///< Has every defender of the play.
    tsl::ordered_map<Engine::Handle<Player>, Engine::Handle<Player>> m_focusReceiverForDefender;
    tsl::ordered_map<Engine::Handle<Player>, Players> m_defendersForReceiver;  ///< Has every receiver of the play.
};

}  // namespace Brim
