// The public web page that proves the internet reachable, the address echo and the three geolocation services. Every
// caller is on this machine, so all are told the same: the loopback address, in the middle of Kansas City. The client
// tweaks' link "server_status" leads to that page.

#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

Feature::Page Always(const char* body, const char* contentType = "application/json") {
    return [=](Backend&, const HttpRequest&) { return HttpResponse{OK, body, contentType}; };
}

void LinkStatusPageHere(Dictionary entry, const std::string& url) {
    if (!entry.Has("urls") || !entry.Get("urls").IsDictionary()) entry.Set("urls", Dictionary());
    entry.Get("urls").AsDictionary().Set("server_status", url);
}

const Feature kPublicServices =
    Feature("public services")
        .AdjustGameData("tweaks", LinkStatusPageHere)
        .Serve("GET", "", Always("Brim local server\n", "text/plain"))
        .Serve("GET", "reachability", Always("OK\n", "text/plain"))
        .Serve("GET", "ip", Always("127.0.0.1\n", "text/plain"))
        .Serve("GET", "geo.json", Always(R"({"data":{"geo":{"latitude":39.1,"longitude":-94.58}}})"))
        .Serve("GET", "json/", Always(R"({"latitude":39.1,"longitude":-94.58})"))
        .Serve("GET", "get_json.php", Always(R"({"lat":"39.1","lng":"-94.58"})"));

}  // namespace
}  // namespace Brim::LocalServer
