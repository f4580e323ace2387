#pragma once

#include <atomic>
#include <mutex>
#include <utility>

namespace Engine {

/// A shared library that is opened at the first call into it rather than before `main`. Every program links the whole
/// engine, but the local server never opens a window, plays a sound or sends a request of its own: calling the
/// desktop's libraries through these keeps them, and the eighty libraries they bring, out of its start. A program
/// that does use one loads it where it first needs it.
class LoadedLibrary {
public:
    /// `soname` is the name it is installed under, version included.
    constexpr explicit LoadedLibrary(const char* soname) : m_soname(soname) {}
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    /// Opens the library if it is not open yet, and finds `symbol` in it. Throws `std::runtime_error`, naming both,
    /// where either is missing. Safe on any thread.
    void* Address(const char* symbol);

    const char* Soname() const { return m_soname; }

private:
    void* Open();

    const char* m_soname;
    std::mutex m_opening;
    void* m_handle = nullptr;
};

/// The libraries of the desktop that the engine calls through `LoadedFunction`.
namespace SystemLibrary {
extern constinit LoadedLibrary Sdl;
extern constinit LoadedLibrary SdlImage;
extern constinit LoadedLibrary OpenAl;
extern constinit LoadedLibrary Curl;
}  // namespace SystemLibrary

/// A function of a `LoadedLibrary`, called as the function itself would be. It is found at its first call, and every
/// call after that costs one load more than a direct one.
template <typename Signature>
class LoadedFunction {
public:
    using Pointer = Signature*;

    constexpr LoadedFunction(LoadedLibrary& library, const char* name) : m_library(library), m_name(name) {}

    /// The arguments are converted as in a direct call, after the named parameters too.
    template <typename... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const {
        return Get()(std::forward<Arguments>(arguments)...);
    }

    /// Where a pointer to the function is wanted, as a deleter is.
    operator Pointer() const { return Get(); }

    Pointer Get() const {
        Pointer found = m_address.load(std::memory_order_acquire);
        if (!found) {
            found = reinterpret_cast<Pointer>(m_library.Address(m_name));
            m_address.store(found, std::memory_order_release);
        }
        return found;
    }

private:
    LoadedLibrary& m_library;
    const char* m_name;
    mutable std::atomic<Pointer> m_address{nullptr};
};

}  // namespace Engine

/// Declares, in the namespace where it stands, an object named as the library's `function` that calls it through
/// `Engine::SystemLibrary::library`. Calls written in that namespace (or one inside it) find the object before the
/// declaration in the library's header, so they read as direct calls, and the program keeps no link to the library.
#define BRIM_LOADED_FUNCTION(library, function) BRIM_LOADED_FUNCTION_OF(::Engine::SystemLibrary::library, function)

/// The same through a `LoadedLibrary` of a higher layer's own.
#define BRIM_LOADED_FUNCTION_OF(library, function) \
    constinit const ::Engine::LoadedFunction<decltype(::function)> function { library, #function }
