// The debug menu's page of the 2D sounds: a fade of everything that plays, the tidying of the catalogue for the
// managers that wake after, and every sound of the catalogue, by file, with a button that plays it as the game would,
// whether it is playing now, and whether the manager took it.

#include <fmt/format.h>
#include <imgui.h>

#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace KW::Shared {

using namespace Engine;
using Audio::SoundGroup;
using Audio::SoundManager2D;

namespace {

// The button's caption and the fade itself both read this value, so the caption shows "0.5 s" for
// as long as that is what happens.
constexpr float kFadeSeconds = 0.5f;

struct CatalogueSize {
    int sounds = 0;
    int clipSlots = 0;
};

// Clip slots are counted by the length of each list, so an empty slot counts like a filled one: a
// group with one sound of two clips and one sound of none gives 2 sounds and 2 slots. The
// references are followed without a check, so the list must hold no null group.
CatalogueSize SizeOf(const std::vector<Ref<SoundGroup>>& groups) {
    CatalogueSize size;
    for (const Ref<SoundGroup>& group : groups) {
        size.sounds += static_cast<int>(group->m_sounds.size());
        for (const Audio::Sound& sound : group->m_sounds) size.clipSlots += static_cast<int>(sound.m_clips.size());
    }
    return size;
}

}  // namespace

class DebugMenuSounds final : public DebugMenuPage {
public:
    DebugMenuSounds() : DebugMenuPage("Sounds") {}

private:
    void OnDebugGUI() override {
        const Handle<SoundManager2D> manager = SoundManager2D::Instance();
        if (!manager) return DebugMenu::Label("No sound manager is awake, so nothing can be played");
        if (DebugMenu::Button(fmt::format("Fade out every sound ({} s)", kFadeSeconds))) {
            manager->FadeAllActiveSounds(kFadeSeconds);
        }
        // Tidying is drawn before the catalogue, so the list below is read after a click has done
        // its work.
        DrawTidying();
        DrawCatalogue(*manager);
    }

    static void DrawCatalogue(SoundManager2D& manager) {
        const std::vector<std::string> paths = Assets::List("Audio/Sounds");
        if (paths.empty()) return DebugMenu::Label("\nThe catalogue has no sounds: Audio/Sounds is empty");
        // Holds the ids met so far in this pass, across all the files. A repeated id is therefore
        // noticed even when its two entries lie in different files, and the order of the paths
        // decides which of them counts as the first.
        std::set<std::string> listed;
        for (const std::string& path : paths) {
            DebugMenu::BoldLabel("\n" + path);
            for (const Audio::Sound& sound : Assets::Require<SoundGroup>(path)->m_sounds) {
                const bool first = listed.insert(sound.m_id).second;
                // ImGui shows the text before "##" and uses the whole string as the button's
                // identity. The path keeps the buttons of one id in two files apart, where a click
                // on one could otherwise be taken for the other.
                if (DebugMenu::Button("Play##" + sound.m_id + path, sound.m_id + ": Play")) {
                    manager.PlaySound(sound.m_id);
                }
                ImGui::SameLine();
                // A sound "hit" with two clips that is playing reads "hit: 2 clips, playing", and
                // one with a single clip reads "hit: 1 clip".
                DebugMenu::Label(fmt::format("{}: {} clip{}{}", sound.m_id.empty() ? "(no id)" : sound.m_id,
                                             sound.m_clips.size(), sound.m_clips.size() == 1 ? "" : "s",
                                             StateOf(manager, sound.m_id, first)));
            }
        }
    }

    // The repeat is tested first because the manager is asked by id alone: for a second entry it
    // would answer about the sound that the id already stands for.
    static std::string StateOf(const SoundManager2D& manager, const std::string& id, bool first) {
        if (!first) return ", listed twice: this entry is skipped";
        if (!manager.DoesSoundExist(id)) return ", not taken by the manager";
        return manager.IsPlaying(id) ? ", playing" : "";
    }

    // Measures the catalogue before, between and after the two clearings, so each count belongs to
    // one of them. Take 10 sounds with 25 slots, of which 2 sounds have no id and hold 3 slots,
    // and 4 empty slots elsewhere: the sizes are 10/25, 8/22 and 8/18, reported as 2 sounds and 4
    // slots. Comparing the slots with the first size would wrongly give 7.
    void DrawTidying() {
        if (DebugMenu::Button("Tidy the catalogue")) {
            const CatalogueSize before = SizeOf(SoundGroup::LoadBuiltIn());
            SoundManager2D::ClearEmptyIds();
            const CatalogueSize named = SizeOf(SoundGroup::LoadBuiltIn());
            SoundManager2D::ClearNullClips();
            const CatalogueSize after = SizeOf(SoundGroup::LoadBuiltIn());
            m_tidied = fmt::format("Tidied: {} sounds without an id and {} empty clip slots dropped",
                                   before.sounds - named.sounds, named.clipSlots - after.clipSlots);
        }
        ImGui::SameLine();
        DebugMenu::Label(m_tidied.empty()
                             ? "Drops sounds without an id and empty clip slots, for the managers that wake after"
                             : m_tidied);
    }

    // Empty until the first tidying of this page, when its text takes the place of the hint beside
    // the button.
    std::string m_tidied;
};
ENGINE_REGISTER(DebugMenuSounds);

}  // namespace KW::Shared
