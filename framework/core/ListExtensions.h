#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Random.h"

/// Operations on vectors. Those that give an element throw std::out_of_range for an empty list, unless they say
/// otherwise. A `random` is a draw from 0 to 1, by default from the shared stream.
namespace KW::ListExtensions {

using RandomDelegate = Engine::FunctionRef<float()>;

namespace Detail {

inline float Draw() { return Engine::Random::Shared().NextFloat(); }
size_t RandomIndex(size_t count, float random);
size_t WeightedIndex(const std::vector<int>& scores, float random);

template <class T>
T TakeAt(std::vector<T>& list, size_t index) {
    T element = std::move(list.at(index));
    list.erase(list.begin() + index);
    return element;
}

/// A total order even for floats: NaN comes before every number.
template <class U>
bool Less(const U& a, const U& b) {
    if constexpr (std::is_floating_point_v<U>) {
        if (std::isnan(a)) return !std::isnan(b);
    }
    return a < b;
}

template <class T, class ValueFunc, class Beats>
T Best(const std::vector<T>& list, ValueFunc& valueFunc, Beats beats) {
    size_t best = 0;
    auto bestValue = std::invoke(valueFunc, list.at(0));
    for (size_t i = 1; i < list.size(); ++i) {
        auto value = std::invoke(valueFunc, list[i]);
        if (!beats(value, bestValue)) continue;
        best = i;
        bestValue = std::move(value);
    }
    return list[best];
}

inline Engine::Vector3 PositionOf(Engine::Vector3 position) { return position; }
template <class Pointer>
Engine::Vector3 PositionOf(const Pointer& component) {
    return component->GetTransform()->Position();
}

/// The earliest element that passes the filter with the least squared distance times `sign`.
template <class T, class Filter>
T ByDistance(const std::vector<T>& list, Engine::Vector3 from, float sign, Filter filter) {
    T best{};
    float bestScore = std::numeric_limits<float>::max();
    for (const T& element : list) {
        if (!std::invoke(filter, element)) continue;
        const float score = sign * Engine::SqrLength(PositionOf(element) - from);
        if (score < bestScore) {
            best = element;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace Detail

/// The first element whose `member` equals `value`; null when there is none.
template <class T, class Member, class Key>
const T* FindBy(const std::vector<T>& list, Member member, const Key& value) {
    for (const T& element : list)
        if (std::invoke(member, element) == value) return &element;
    return nullptr;
}

template <class T>
T Last(const std::vector<T>& list) {
    return list.at(list.size() - 1);
}
template <class T>
T Pop(std::vector<T>& list) {
    return Detail::TakeAt(list, list.size() - 1);
}
template <class T>
T PopFront(std::vector<T>& list) {
    return Detail::TakeAt(list, 0);
}

/// The first element that passes the test, or else T's default: an empty Ref, for a list of those.
template <class T, class Predicate>
T FirstOrDefault(const std::vector<T>& list, Predicate predicate) {
    const auto found = std::ranges::find_if(list, predicate);
    return found == list.end() ? T() : *found;
}
/// The same by the value of a member: `FirstOrDefault(packs, &Pack::m_id, id)`.
template <class T, class Member, class Key>
T FirstOrDefault(const std::vector<T>& list, Member member, const Key& value) {
    const T* found = FindBy(list, member, value);
    return found ? *found : T();
}

template <class T>
T GetRandomElement(const std::vector<T>& list, float random = Detail::Draw()) {
    return list.at(Detail::RandomIndex(list.size(), random));
}
/// Weighted by `scores`, which runs parallel to the list. When every score is 0, the last is picked.
template <class T>
T GetRandomElement(const std::vector<T>& list, const std::vector<int>& scores, float random = Detail::Draw()) {
    return list.at(Detail::WeightedIndex(scores, random));
}
/// An empty list gives T's default.
template <class T>
T PopRandomElement(std::vector<T>& list, float random = Detail::Draw()) {
    return list.empty() ? T() : Detail::TakeAt(list, Detail::RandomIndex(list.size(), random));
}

/// Draws once for every element, the last too.
template <class T>
void Reshuffle(std::vector<T>& list, RandomDelegate random) {
    for (auto next = list.begin(); next != list.end(); ++next)
        std::iter_swap(next, next + Detail::RandomIndex(list.end() - next, random()));
}
template <class T>
void Reshuffle(std::vector<T>& list) {
    Reshuffle(list, [] { return Detail::Draw(); });
}

// A `valueFunc` is a function of an element, or a pointer to a member. Ties keep their order; the earliest wins.
template <class T, class ValueFunc>
void SortAscending(std::vector<T>& list, ValueFunc valueFunc) {
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        return Detail::Less(std::invoke(valueFunc, a), std::invoke(valueFunc, b));
    });
}
template <class T, class ValueFunc>
void SortDescending(std::vector<T>& list, ValueFunc valueFunc) {
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        return Detail::Less(std::invoke(valueFunc, b), std::invoke(valueFunc, a));
    });
}
template <class T, class ValueFunc>
T GetMax(const std::vector<T>& list, ValueFunc valueFunc) {
    return Detail::Best(list, valueFunc, [](const auto& value, const auto& best) { return Detail::Less(best, value); });
}
template <class T, class ValueFunc>
T GetMin(const std::vector<T>& list, ValueFunc valueFunc) {
    return Detail::Best(list, valueFunc, [](const auto& value, const auto& best) { return Detail::Less(value, best); });
}

// For lists of handles to components. A `source` is a world position or a component. No match gives an empty handle.
template <class T, class Source>
std::vector<T> FindAllInRange(const std::vector<T>& list, const Source& source, float range) {
    const Engine::Vector3 from = Detail::PositionOf(source);
    std::vector<T> found;
    for (const T& element : list)
        if (Engine::SqrLength(Detail::PositionOf(element) - from) < range * range) found.push_back(element);
    return found;
}
template <class T, class Source, class Filter>
T GetClosest(const std::vector<T>& list, const Source& source, Filter filter) {
    return Detail::ByDistance(list, Detail::PositionOf(source), 1, filter);
}
template <class T, class Source>
T GetClosest(const std::vector<T>& list, const Source& source) {
    return GetClosest(list, source, [](const T&) { return true; });
}
template <class T, class Source>
T GetFarthest(const std::vector<T>& list, const Source& source) {
    return Detail::ByDistance(list, Detail::PositionOf(source), -1, [](const T&) { return true; });
}

template <class T, class ConvertFunc>
auto ConvertList(const std::vector<T>& list, ConvertFunc convertFunc) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<ConvertFunc&, const T&>>> converted;
    converted.reserve(list.size());
    for (const T& element : list) converted.push_back(std::invoke(convertFunc, element));
    return converted;
}

}  // namespace KW::ListExtensions
