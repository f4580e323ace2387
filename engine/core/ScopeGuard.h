#pragma once

#include <utility>

namespace Engine {

/// Runs a function when its scope ends, by a throw or a stopped routine too: `ScopeGuard done([this] { ... });`.
/// The function must not throw.
template <class Function>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Function function) : m_function(std::move(function)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (m_armed) m_function();
    }

    void Dismiss() { m_armed = false; }

private:
    Function m_function;
    bool m_armed = true;
};

/// Gives a variable a value until the scope ends, then puts the old one back.
template <class T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, T value) : m_variable(variable), m_saved(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ~ScopedValue() { m_variable = std::move(m_saved); }

private:
    T& m_variable;
    T m_saved;
};

}  // namespace Engine
