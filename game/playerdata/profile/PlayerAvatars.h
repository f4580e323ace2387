#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/values/BitField.h"

namespace Brim {

/// Which of the unlockable avatars the player owns.
class PlayerAvatars : public Engine::Object {
public:
    PlayerAvatars();

    const std::vector<std::string>& UnlockedAvatars() const { return m_unlockedAvatars; }
    /// The free ones, then the unlocked ones.
    std::vector<std::string> GetAllAvailableAvatarNames() const;

    Engine::Event<> m_onUnlockedAvatarsUpdated;

private:
    void SetUnlockedAvatars(const std::string& json);

    KW::BitField m_unlockableAvatarBits;
    std::vector<std::string> m_unlockedAvatars;
};

}  // namespace Brim
