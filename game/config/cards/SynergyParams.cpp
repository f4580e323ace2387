/*
 * Reads synergy conditions and the grids that refer to them by id, and decides which cards may
 * give or receive synergy. Column conditions are linked into the grids while reading, whereas row
 * conditions are looked up on request. A row condition that is a template is turned into a
 * concrete one from the card's values and kept, so that cards with the same values share it. Each
 * read drops those instances.
 */
#include "game/config/cards/SynergyParams.h"

#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "game/cards/filters/RosterFilter.h"
#include "game/cards/items/BrimPlayerItem.h"

namespace Brim {
namespace {

using Engine::Make;
using Engine::Ref;

// Gives an empty Ref for an unknown id and, unlike operator[], adds nothing to the map.
template <class T>
Ref<T> Find(const std::map<std::string, Ref<T>>& map, const std::string& id) {
    const auto found = map.find(id);
    return found != map.end() ? found->second : nullptr;
}

/// A known condition is read in place, so that the columns that hold it follow.
void ReadConditions(KW::DictReader& reader, std::string_view key, SynergyParams::Conditions& conditions) {
    // Built beside the old map and swapped in at the end, so conditions that the data leaves out
    // disappear, while the old ones can still be found during the read.
    SynergyParams::Conditions read;
    const bool present = reader.IterateHashtable(key, [&](const std::string&) {
        const std::string id = reader.Read<std::string>("id");
        // When an id comes twice, the first entry stands and the later one is skipped.
        if (read.contains(id)) return;
        const Ref<SynergyCondition> known = Find(conditions, id);
        (read[id] = known ? known : Make<SynergyCondition>())->Serialise(reader);
    });
    // Data without this key leaves the conditions as they were.
    if (present) conditions = std::move(read);
}

// A missing key keeps the current set, while an empty list under the key clears it. Duplicates in
// the list collapse.
void ReadEditions(KW::DictReader& reader, std::string_view key, std::set<int>& editions) {
    if (!reader.HasKey(key)) return;
    const auto list = reader.Read<std::vector<int>>(key);
    editions = {list.begin(), list.end()};
}

// The id is already filled in here, and it also names the texts and the image: "team_7" takes its
// title from "TEXT_SynergyRowTitle_team_7".
Ref<SynergyCondition> MakeInstance(const SynergyCondition& pattern, const std::string& id, const BrimItem& card) {
    const auto instance = Make<SynergyCondition>();
    instance->m_id = id;
    instance->m_filter = Make<RosterFilter>(pattern.m_sql, &card);
    instance->m_data = {
        {"title", "TEXT_SynergyRowTitle_" + id}, {"subtitle", "TEXT_SynergyRowSubheader_" + id}, {"image", id}};
    return instance;
}

bool IsLimitedEdition(const BrimItem& card) { return card.ItemType() == BrimItem::eItemType::le; }

}  // namespace

KW_REGISTER_PARAMS(SynergyParams);

void SynergyParams::Serialise(KW::DictSerialiser& s) {
    if (s.IsWriting()) return;

    KW::DictReader reader(s.GetHashtable());
    // The instances were made from row conditions that are about to be reread, so they have to be
    // built anew on the next request.
    m_templateInstances.clear();
    // Columns must be read before the definitions, because ReadDefinition looks up each column's
    // condition in this map.
    ReadConditions(reader, "column_conditions", m_columnConditions);
    ReadConditions(reader, "row_conditions", m_rowConditions);
    reader.IterateHashtable("definitions", [&](const std::string&) { ReadDefinition(reader); });
    ReadEditions(reader, "cant_apply_editions", m_cantApplyEditions);
    ReadEditions(reader, "cant_recieve_editions", m_cantReceiveEditions);
}

void SynergyParams::ReadDefinition(KW::DictReader& reader) {
    // An existing grid is reread in the same object, so code that holds a Ref to it sees the new
    // data. The reference into the map stays valid, as std::map does not move its elements.
    Ref<SynergyDefinition>& definition = m_definitions[reader.Read<std::string>("def_id")];
    if (!definition) definition = Make<SynergyDefinition>();
    definition->Serialise(reader);

    for (SynergyRowDefinition& row : definition->m_rows) {
        for (SynergyColumnDefinition& column : row.m_columns) {
            // Linked again whenever the grid is read. An inactive column may name an unknown
            // condition and is left with an empty Ref, but for an active one that trips the
            // assertion.
            column.m_condition = Find(m_columnConditions, column.m_conditionId);
            KW::Assert::TestFormat(column.m_condition || !column.IsActive, "Failed to find condition with id {0}",
                                   column.m_conditionId);
        }
    }
}

Ref<SynergyDefinition> SynergyParams::GetSynergyDefinition(const BrimItem& card) const {
    return Find(m_definitions, card.m_synergyId);
}

// Conditions from the data take precedence over instances made from templates.
Ref<SynergyCondition> SynergyParams::FindRowCondition(const std::string& conditionId) const {
    const Ref<SynergyCondition> authored = Find(m_rowConditions, conditionId);
    return authored ? authored : Find(m_templateInstances, conditionId);
}

// A template's id is itself a format pattern: "team_{0}" with the value 7 becomes "team_7". The
// method is not const because it stores the instance it makes.
Ref<SynergyCondition> SynergyParams::GetRowCondition(const std::string& conditionId, const BrimItem& card) {
    const Ref<SynergyCondition> condition = FindRowCondition(conditionId);
    if (!condition) KW::Debug::LogErrorCat("Failed to find row condition ", conditionId, " for player ", card.m_defId);
    if (!condition || !condition->m_isTemplate) return condition;

    std::vector<Engine::Value> values;
    // The values come from the template's own filter, so a template must have one.
    condition->m_filter->GetValues(card, values);
    const std::string id = Engine::FormatValues(conditionId, values);
    // The filled-in id may already belong to a condition from the data or to an instance made for
    // another card with the same values. Either is reused.
    if (const Ref<SynergyCondition> known = FindRowCondition(id)) return known;
    return m_templateInstances[id] = MakeInstance(*condition, id, card);
}

// A card that is not a BrimPlayerItem cannot be a draft pick, so the failed cast lets it past that
// test.
bool SynergyParams::CanApplySynergy(const BrimItem& card) const {
    const auto* player = dynamic_cast<const BrimPlayerItem*>(&card);
    const bool isDraftPick = player && player->IsDraftPick;
    return IsLimitedEdition(card) && !isDraftPick && !m_cantApplyEditions.contains(card.m_playerEdition);
}

// A non-empty synergy id is enough here. Whether a grid exists under that id is not checked, so
// GetSynergyDefinition may still return an empty Ref.
bool SynergyParams::CanRecieveSynergy(const BrimItem& card) const {
    return IsLimitedEdition(card) && !card.m_synergyId.empty() && !m_cantReceiveEditions.contains(card.m_playerEdition);
}

bool SynergyParams::CanApplyOrReceiveSynergy(const BrimItem& card) const {
    return CanApplySynergy(card) || CanRecieveSynergy(card);
}

}  // namespace Brim
