/*
 * Reads card definitions and morphs, then answers lookups over them. After each read, every
 * definition's Values is rebuilt by walking up its inherits list and laying ancestors down before
 * heirs, so the nearest setting wins. Morphs are picked by edition and time filter, and each one
 * works out its rating boosts on first use and keeps them.
 */
#include "game/config/cards/CardParams.h"

#include <algorithm>

#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

namespace Brim {

KW_REGISTER_PARAMS(CardParams);

void CardParams::CardDefinition::SkinColor::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("color", m_color);
}

void CardParams::CardDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("inherits", m_inherits);
    serialiser.Serialise("layout", m_layout);
    serialiser.Serialise("values", m_values);
    serialiser.Serialise("colors", m_colors);
    serialiser.Serialise("reveal", m_cardRevealPrefab);
}

// A colour whose id equals a value's name replaces that value, because colours are set second. The
// dictionary is const here, yet Set still writes to it, so the caller sees the entries.
void CardParams::CardDefinition::AddToDictionary(const Engine::Dictionary& dictionary) const {
    for (const auto& [name, value] : m_values.m_dictionary) dictionary.Set(name, value);
    for (const SkinColor& color : m_colors) dictionary.Set(color.m_id, color.m_color);
}

void CardParams::StatChange::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("stat", m_stat);
    serialiser.Serialise("delta", m_delta);
}

void CardParams::MorphDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("enabled", m_enabled);
    serialiser.Serialise("edition", m_edition);
    serialiser.Serialise("use_time_filter", m_useTimeFilter);
    serialiser.Serialise("time_filter", m_timeFilter);
    serialiser.Serialise("duration", m_duration);
    serialiser.Serialise("start_times", m_startTimes);
    serialiser.Serialise("change_card", m_changeCard);
    serialiser.Serialise("headshot_suffix", m_headshotSuffix);
    serialiser.Serialise("override_power_delta", m_overridePowerDelta);
    serialiser.Serialise("stat_changes", m_statChanges);
}

// The result is worked out on the first call and kept, so m_statChanges must be complete by then.
// The reference points into this morph and must not outlive it.
const BrimItem::Ratings& CardParams::MorphDefinition::GetStatBoosts() {
    if (m_statBoosts) return *m_statBoosts;

    BrimItem::Ratings& boosts = m_statBoosts.emplace();
    for (const StatChange& change : m_statChanges) {
        const int index = Engine::EnumInfoOf<BrimItem::eRating>().Parse(change.m_stat).value_or(-1);
        // "all" is tested before the index, since it is no rating's index that is wanted here. It
        // overwrites what earlier changes set: "all" 5 followed by 8 for one rating leaves 8 there
        // and 5 elsewhere, while the reverse order leaves 5 everywhere.
        if (change.m_stat == "all") {
            boosts.fill(change.m_delta);
        } else if (index >= 0 && index < BrimItem::kNumRatings) {
            // The range check above guards this write: a name that parses to a value outside the
            // ratings is logged like an unknown one, and the remaining changes still apply.
            boosts[index] = change.m_delta;
        } else {
            KW::Debug::LogError("Failed to parse stat " + change.m_stat);
        }
    }
    return boosts;
}

// The base call must come first, because the loop works on the definitions that it reads.
void CardParams::ReadGameData(const Engine::Dictionary& data) {
    GameParams::ReadGameData(data);
    for (const Engine::Ref<CardDefinition>& definition : m_cardDefinitions) {
        // Clearing first keeps entries of an earlier read from showing through where the new data
        // no longer sets them.
        definition->Values.Clear();
        Inherit(definition->Values, definition->m_id);
    }
}

void CardParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("definitions", m_cardDefinitions);
    serialiser.Serialise("min_animated_rarity", m_minAnimatedRarity);
    serialiser.Serialise("morphs", m_morphDefinitions);
    serialiser.Serialise("draft_pick_types", m_draftPickTypes);
}

// The id joins type and stars, so card "gold" with 3 stars looks for "gold_3".
Engine::Ref<CardParams::CardDefinition> CardParams::GetCardDefinition(const std::string& cardId, int stars) const {
    const std::string id = Engine::Format("{0}_{1}", cardId, stars);
    Engine::Ref<CardDefinition> definition = FindDefinition(id);
    KW::Assert::TestFormat(definition != nullptr, "No card definition for {0}", id);
    return definition;
}

// The first fitting morph in list order wins. One that does not use the time filter fits any card
// of its edition, so it hides the morphs for that edition that come after it.
Engine::Ref<CardParams::MorphDefinition> CardParams::GetMorphForCard(const BrimItem* player) const {
    if (!player || !player->m_hasBoost) return nullptr;
    for (const Engine::Ref<MorphDefinition>& morph : m_morphDefinitions) {
        if (!morph->m_enabled || morph->m_edition != player->m_playerEdition) continue;
        if (!morph->m_useTimeFilter || morph->m_timeFilter == player->m_timeFilter) return morph;
    }
    return nullptr;
}

void CardParams::Inherit(const Engine::Dictionary& dictionary, const std::string& id) const {
    Inherit(dictionary, id, {});
}

// Goes depth first, parents in listed order, then the definition itself. If A inherits B and C,
// the order is B, C, A: C overrides B, and A overrides both.
void CardParams::Inherit(const Engine::Dictionary& dictionary, const std::string& id,
                         std::vector<std::string> heirs) const {
    // Meeting an id again on the way up means a cycle, which would otherwise recurse without end.
    // This branch stops, but the definitions already on the path still add their own values.
    if (std::ranges::count(heirs, id) > 0) {
        KW::Debug::LogErrorFormat("Card definition {0} inherits from itself", id);
        return;
    }
    const Engine::Ref<CardDefinition> definition = FindDefinition(id);
    KW::Assert::TestFormat(definition != nullptr, "Failed to find inherited card={0}", id);
    if (!definition) return;

    heirs.push_back(id);
    // Each parent gets its own copy of heirs, holding just the path down to the starting card. Two
    // parents may therefore share an ancestor without being taken for a cycle.
    for (const std::string& parent : definition->m_inherits) Inherit(dictionary, parent, heirs);
    definition->AddToDictionary(dictionary);
}

// A linear search, where the first of several definitions with the same id is found.
Engine::Ref<CardParams::CardDefinition> CardParams::FindDefinition(const std::string& id) const {
    const auto found = std::ranges::find(m_cardDefinitions, id, &CardDefinition::m_id);
    return found == m_cardDefinitions.end() ? nullptr : *found;
}

}  // namespace Brim
