/*
 * Loads playbooks from XML assets and finds plays in them by name or by type. The asset keeps the
 * XML tree rather than the plays, so each Load reads that tree again and hands out fresh ones.
 */
#include "game/match/strategy/Playbook.h"

#include "engine/assets/Assets.h"
#include "framework/core/ListExtensions.h"
#include "game/match/strategy/PlaybookReader.h"

namespace Brim {
namespace {

using Engine::Ref;
using KW::ListExtensions::FirstOrDefault;

/// A playbook's file, known to be sound.
struct PlaybookAsset : Engine::Object {
    // The result is dropped: this reading is there to throw on a fault before the asset exists.
    explicit PlaybookAsset(const Engine::XmlNode& element) : root(element) { Playbook::Read(root); }

    Engine::XmlNode root;
};

const Engine::XmlAssetLoader<PlaybookAsset> g_loader(
    "Playbook", [](const Engine::XmlNode& root) { return Engine::Make<PlaybookAsset>(root); },
    Engine::eAssetLife::AcrossResets);

}  // namespace

Playbook Playbook::Read(const Engine::XmlNode& root) { return PlaybookReader(root).Read(); }

Playbook Playbook::Load(std::string_view path) { return Read(Engine::Assets::Require<PlaybookAsset>(path)->root); }

Ref<OffensivePlay> Playbook::FindOffensivePlay(std::string_view name) const {
    return FirstOrDefault(m_offensivePlays, &OffensivePlay::m_name, name);
}

Ref<DefensivePlay> Playbook::FindDefensivePlay(std::string_view name) const {
    return FirstOrDefault(m_defensivePlays, &DefensivePlay::m_name, name);
}

// Several plays can share a type; the one that stands first in the list is returned.
Ref<OffensivePlay> Playbook::FindOffensivePlay(eOffensivePlayType type) const {
    return FirstOrDefault(m_offensivePlays, &OffensivePlay::m_type, type);
}

Ref<DefensivePlay> Playbook::FindDefensivePlay(eDefensivePlayType type) const {
    return FirstOrDefault(m_defensivePlays, &DefensivePlay::m_type, type);
}

}  // namespace Brim
