#include "game/config/cards/BrimPlayerDatabaseParams.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <mutex>

#include "engine/core/ScopeGuard.h"
#include "engine/scene/Transform.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"

namespace Brim {

KW_REGISTER_PARAMS(BrimPlayerDatabaseParams);

namespace {

bool IsSameNestedCell(const Engine::Value& a, const Engine::Value& b);

/// Whether two values hold the same thing as the same kind: 1 and 1.0 read alike but are not the same cell. Nearly
/// every cell of a card is a text or a whole number, which are told apart here without a call.
[[gnu::always_inline]] inline bool IsSameCell(const Engine::Value& a, const Engine::Value& b) {
    if (a.Kind() != b.Kind()) return false;
    if (a.IsText()) return a.AsText() == b.AsText();
    if (a.IsInteger() || a.IsBool()) return a.ToLong() == b.ToLong();
    return IsSameNestedCell(a, b);
}

/// IsSameCell for two values of the same kind that is neither a text nor a whole number.
bool IsSameNestedCell(const Engine::Value& a, const Engine::Value& b) {
    if (a.IsList()) {
        const Engine::List& items = a.AsList();
        const Engine::List& others = b.AsList();
        if (items.Count() != others.Count()) return false;
        for (int i = 0; i < items.Count(); ++i)
            if (!IsSameCell(items.At(i), others.At(i))) return false;
        return true;
    }
    if (a.IsDictionary()) {
        const Engine::Dictionary& entries = a.AsDictionary();
        const Engine::Dictionary& others = b.AsDictionary();
        if (entries.Count() != others.Count()) return false;
        for (auto entry = entries.begin(), other = others.begin(); entry != entries.end(); ++entry, ++other)
            if (entry->first != other->first || !IsSameCell(entry->second, other->second)) return false;
        return true;
    }
    if (a.IsNumber() && !a.IsInteger())
        return std::bit_cast<std::uint64_t>(a.ToDouble()) == std::bit_cast<std::uint64_t>(b.ToDouble());
    return a == b;
}

bool IsHeldByItsTreeAlone(const Engine::Dictionary& entries);

/// Whether nothing but the tree that holds it holds the value, or any list or dictionary in it.
bool IsHeldByItsTreeAlone(const Engine::Value& value) {
    if (value.IsDictionary()) return IsHeldByItsTreeAlone(value.AsDictionary());
    if (!value.IsList()) return true;
    const Engine::List& items = value.AsList();
    return !items.HasOtherHolders() &&
           std::ranges::all_of(items, [](const Engine::Value& item) { return IsHeldByItsTreeAlone(item); });
}

bool IsHeldByItsTreeAlone(const Engine::Dictionary& entries) {
    return !entries.HasOtherHolders() && std::ranges::all_of(entries, [](const Engine::Dictionary::Entry& entry) {
        const Engine::Value& value = entry.second;
        return !(value.IsList() || value.IsDictionary()) || IsHeldByItsTreeAlone(value);
    });
}

/// The rows that a table was last made into, from an entry that held none before. Every start of the game reads the
/// same built-in table into a new entry, and making a dictionary of each row's cells is half of what reading it costs,
/// so the rows outlast the restart and serve the next entry that reads a table with the same columns and cells, once
/// nothing else holds them: by then the entry that had them and its cards are gone, and whatever they changed in a row
/// shows as a cell that differs. An entry reads rows of its own while the kept ones are held: a card keeps its row, and
/// later rows are merged into it.
///
/// Reading each card's keys by name is most of the rest, and what they read as hangs on the row alone, so the cards
/// are kept too, as they stood once they had read their keys, and a start copies them, each copy then taking the rest
/// of the game data as that start has it. They are kept by the first start that finds the rows kept, not by the one
/// that makes them: a process's first start, which a player waits for, may be its only one. They are kept only from a
/// table whose reading reported no failed check, which reading it again would report again.
struct KeptRows {
    std::vector<std::string> columns;
    std::vector<std::string> ids;
    std::vector<Engine::Dictionary> rows;
    /// One for each row, null where the row updated a definition that was there before it. Shared, since a Ref counts
    /// without atomics, and each start only reads them.
    std::shared_ptr<const std::vector<Engine::Ref<BrimItem>>> cards;
    bool failedACheck = false;

    /// Keeps the cards that a start made from these rows, or, after a failed check, that none will be kept.
    void KeepCards(const std::vector<Engine::Dictionary>& readRows, std::vector<Engine::Ref<BrimItem>> made,
                   bool failed) {
        if (readRows.size() != rows.size() || rows.empty() || !readRows.front().IsSameAs(rows.front())) return;
        failedACheck = failed;
        if (!failed) cards = std::make_shared<const std::vector<Engine::Ref<BrimItem>>>(std::move(made));
    }

    bool Match(const std::vector<std::string>& names, const Engine::List& table) const {
        const int width = static_cast<int>(columns.size());
        if (names != columns || table.Count() != std::ssize(rows)) return false;
        // The counts are checked first, so that the cells are reached without a check of each place.
        for (size_t i = 0; i < rows.size(); ++i) {
            const Engine::Value& row = table.begin()[i];
            if (!row.IsList() || row.AsList().Count() < width) return false;
            if (!IsHeldByItsTreeAlone(rows[i]) || rows[i].Count() != width) return false;
            const Engine::Value* cells = row.AsList().begin();
            const Engine::Dictionary::Entry* kept = rows[i].begin();
            for (int column = 0; column < width; ++column)
                if (kept[column].first != columns[column] || !IsSameCell(cells[column], kept[column].second))
                    return false;
        }
        return true;
    }
};

std::mutex g_keptGuard;
KeptRows g_kept;

}  // namespace

void BrimPlayerDatabaseParams::Describe(Engine::Type<BrimPlayerDatabaseParams>& type) {
    type.Field("m_paramsId", &BrimPlayerDatabaseParams::m_paramsId);
}

void BrimPlayerDatabaseParams::Awake() {
    if (!BrimPlayerDefinitionLibrary::Instance()) GetSceneObject()->AddComponent<BrimPlayerDefinitionLibrary>();
}

void BrimPlayerDatabaseParams::ReadGameData(const Engine::Dictionary& data) {
    KW::DictReader table(data);
    table.Serialise("variables", m_variableNames);
    const Engine::List& definitions = table.Read<Engine::List>("definitions");

    const auto library = BrimPlayerDefinitionLibrary::Instance();
    int failedChecks = 0;
    KW::Assert::OnFailed().Add(this, [&failedChecks](const KW::Assert::Failure&) { ++failedChecks; });
    const Engine::ScopeGuard stopCounting([this] { KW::Assert::OnFailed().Remove(this); });
    const bool isFirstTable = m_definitions.empty();
    if (isFirstTable) {
        std::vector<Engine::Dictionary> rows;
        std::vector<std::string> ids;
        std::shared_ptr<const std::vector<Engine::Ref<BrimItem>>> cards;
        bool keepsCards = false;
        {
            const std::scoped_lock lock(g_keptGuard);
            if (g_kept.Match(m_variableNames, definitions)) {
                ids = g_kept.ids;
                rows = g_kept.rows;
                cards = g_kept.cards;
                keepsCards = !cards && !g_kept.failedACheck;
            }
        }
        if (!rows.empty()) {
            m_definitions.reserve(rows.size());
            std::vector<Engine::Ref<BrimItem>> madeCards;
            for (size_t i = 0; i < rows.size(); ++i) {
                m_definitions.emplace(ids[i], rows[i]);
                const BrimItem* keys = cards ? (*cards)[i].Get() : nullptr;
                if (keys && library->AddCopy(*keys, rows[i])) continue;
                KW::DictReader reader(rows[i]);
                if (keepsCards)
                    madeCards.push_back(library->SerialiseItemKeepingKeys(reader));
                else
                    library->SerialiseItem(reader);
            }
            if (keepsCards) {
                const std::scoped_lock lock(g_keptGuard);
                g_kept.KeepCards(rows, std::move(madeCards), failedChecks > 0);
            }
            return;
        }
    }

    const int numColumns = static_cast<int>(m_variableNames.size());
    KeptRows made;
    bool isKept = isFirstTable;
    for (const Engine::Value& row : definitions) {
        const Engine::List& values = row.AsList();
        const std::string& id = values.At(0).AsText();
        isKept = isKept && !m_definitions.contains(id);
        const Engine::Dictionary definition = m_definitions[id];
        definition.Reserve(numColumns);
        for (int i = 0; i < numColumns; ++i) {
            const Engine::Value& cell = values.At(i);
            definition.Set(m_variableNames[i], cell.IsList() || cell.IsDictionary() ? cell.DeepCopy() : cell);
        }
        // Columns named twice make rows that cannot be matched.
        isKept = isKept && definition.Count() == numColumns;
        if (isKept) {
            made.ids.push_back(id);
            made.rows.push_back(definition);
        }
        KW::DictReader reader(definition);
        library->SerialiseItem(reader);
    }
    if (!isKept || made.rows.empty()) return;
    made.columns = m_variableNames;
    made.failedACheck = failedChecks > 0;
    const std::scoped_lock lock(g_keptGuard);
    g_kept = std::move(made);
}

Engine::Dictionary BrimPlayerDatabaseParams::WriteGameData() {
    KW::Debug::LogError("BrimPlayerDatabaseParams.WriteGameData not available");
    return {};
}

}  // namespace Brim
