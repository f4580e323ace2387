#include "localserver/Feature.h"

// Live matches between two players meet in the session service, which listens on UDP at the web server's port number.
namespace Brim::LocalServer {
namespace {

void PointSessionsHere(Dictionary entry, const std::string& url) {
    const std::string_view scheme = "http://";
    std::string authority = url.substr(url.starts_with(scheme) ? scheme.size() : 0);
    if (authority.ends_with('/')) authority.pop_back();
    entry.Set("session_address", authority);
}

const Feature kLiveMatches = Feature("live_matches").AdjustGameData("photon", PointSessionsHere);

}  // namespace
}  // namespace Brim::LocalServer
