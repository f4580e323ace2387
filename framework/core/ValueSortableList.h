#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace KW {

template <class TKey, class TValue>
struct SortByValueComparer {
    /// -1, 0 or 1.
    static int Compare(const std::pair<TKey, TValue>& x, const std::pair<TKey, TValue>& y) {
        return (y.second < x.second) - (x.second < y.second);
    }

    bool operator()(const std::pair<TKey, TValue>& x, const std::pair<TKey, TValue>& y) const {
        return Compare(x, y) < 0;
    }
};

/// A short list of pairs that can be searched by key and sorted by value. A key may occur more than once.
template <class TKey, class TValue>
class ValueSortableList : public std::vector<std::pair<TKey, TValue>> {
public:
    ValueSortableList() = default;
    /// Empty, with room for that many pairs.
    explicit ValueSortableList(int capacity) { this->reserve(std::max(capacity, 0)); }

    void AddEntry(TKey key, TValue value) { this->emplace_back(std::move(key), std::move(value)); }
    void SortByValue() { std::stable_sort(this->begin(), this->end(), SortByValueComparer<TKey, TValue>()); }
    bool ContainsKey(const TKey& key) const { return FindFirst(key) != this->end(); }

    /// The value of the first pair with the key. Throws when there is none.
    const TValue& Get(const TKey& key) const {
        const auto found = FindFirst(key);
        if (found == this->end()) throw std::out_of_range("The key is not in the list");
        return found->second;
    }

    /// Removes the last pair with the key, if any, and appends the new one.
    void Set(TKey key, TValue value) {
        const auto found = std::ranges::find(this->rbegin(), this->rend(), key, &Pair::first);
        if (found != this->rend()) this->erase(std::prev(found.base()));
        AddEntry(std::move(key), std::move(value));
    }

private:
    using Pair = std::pair<TKey, TValue>;

    auto FindFirst(const TKey& key) const { return std::ranges::find(this->begin(), this->end(), key, &Pair::first); }
};

}  // namespace KW
