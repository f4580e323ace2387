#pragma once

#include <string>

#include "engine/graph/GraphAction.h"

namespace Engine {
template <class T>
class Type;
}

namespace KW::Audio::FsmActions {

/// Changes album: through a transition if it names one, and otherwise at once.
class PlayMusicAlbum : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<PlayMusicAlbum>& type);

protected:
    void OnEnter() override;

    std::string m_albumName;
    std::string m_transition;
    bool m_ignoreSameAlbumChange = true;
};

}  // namespace KW::Audio::FsmActions
