#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature>
class FunctionRef;

/// A parameter that takes any lambda without allocating. It must not outlive the call that it was passed to.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    template <class Function>
        requires(!std::is_same_v<std::remove_cvref_t<Function>, FunctionRef> &&
                 std::is_invocable_r_v<Result, Function&, Args...>)
    FunctionRef(Function&& function)
        : m_function(const_cast<void*>(static_cast<const void*>(std::addressof(function)))),
          m_call([](void* stored, Args... args) {
              return static_cast<Result>(
                  (*static_cast<std::remove_reference_t<Function>*>(stored))(std::forward<Args>(args)...));
          }) {}

    Result operator()(Args... args) const { return m_call(m_function, std::forward<Args>(args)...); }

private:
    void* m_function;
    Result (*m_call)(void*, Args...);
};

}  // namespace Engine
