#include "engine/platform/OpenUrl.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/platform/LoadedLibrary.h"
#include "engine/platform/Regex.h"

namespace Engine {
namespace {

// SDL is called through the loaded library, so that a program that never opens a window never loads it.
BRIM_LOADED_FUNCTION(Sdl, SDL_GetError);
BRIM_LOADED_FUNCTION(Sdl, SDL_OpenURL);

bool OpenWithSystem(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("Cannot open a URL: ") + SDL_GetError());
    return false;
}

struct UrlOpener {
    UrlHandler handler = OpenWithSystem;
};

Global<UrlOpener> g_opener;

}  // namespace

bool IsSafeToOpen(std::string_view url) {
    // A scheme other than "file", then no control characters. One letter would be a drive, not a scheme.
    static const Regex safeUrl(R"(\A(?!(?i:file):)[A-Za-z][A-Za-z0-9+.\-]+:\P{Cc}*\z)");
    return safeUrl.IsMatch(url);
}

bool OpenUrl(std::string_view url) {
    if (IsSafeToOpen(url)) return g_opener->handler(std::string(url));
    // The URL itself stays out of the log: it may carry a token.
    Log::Warning("Refused to open a URL that names a local file or has no scheme");
    return false;
}

void SetUrlHandler(UrlHandler handler) { g_opener->handler = handler ? std::move(handler) : OpenWithSystem; }

}  // namespace Engine
