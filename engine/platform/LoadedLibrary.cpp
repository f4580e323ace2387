/*
 * Opens shared libraries on demand and looks up their symbols. Handles are never closed, so
 * addresses cached by LoadedFunction stay valid.
 */
#include "engine/platform/LoadedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace Engine {

namespace SystemLibrary {
// Constant initialization lets static constructors elsewhere use these objects in any order.
constinit LoadedLibrary Sdl("libSDL2-2.0.so.0");
constinit LoadedLibrary SdlImage("libSDL2_image-2.0.so.0");
constinit LoadedLibrary OpenAl("libopenal.so.1");
constinit LoadedLibrary Curl("libcurl.so.4");
}  // namespace SystemLibrary

void* LoadedLibrary::Open() {
    const std::lock_guard lock(m_opening);
    // Its symbols stay its own: nothing else in the program resolves against them.
    if (!m_handle) m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    // The handle stays null after a failure, so a later call tries again.
    if (!m_handle) throw std::runtime_error(std::string("The library ") + m_soname + " cannot be loaded: " + dlerror());
    return m_handle;
}

void* LoadedLibrary::Address(const char* symbol) {
    void* handle = Open();
    dlerror();
    void* address = dlsym(handle, symbol);
    if (!address) throw std::runtime_error(std::string(m_soname) + " has no " + symbol + ".");
    return address;
}

}  // namespace Engine
