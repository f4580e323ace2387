#pragma once

#include <map>
#include <string>

namespace KW::Frontend {

/// What the front end needs of the game's tweaks, which fill it in whenever they are read.
struct FrontendTweaks {
    static FrontendTweaks& Get();

    /// Whether clearing a flow stack also clears the children of its bottom flow.
    bool rebootRemovesBottomChildren = true;
    /// Web addresses by link id.
    std::map<std::string, std::string> urls;
};

}  // namespace KW::Frontend
