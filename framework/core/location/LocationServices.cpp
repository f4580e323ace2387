#include "framework/core/location/LocationServices.h"

#include "engine/core/Global.h"
#include "engine/core/Text.h"

namespace KW {
namespace {

Engine::Global<LocationServices> g_services;

}  // namespace

LocationServices& LocationServices::Get() { return *g_services; }

void LocationServices::UseHost(std::string_view baseUrl) {
    ipEcho = keyCdn = freeGeoIp = hostIp = Engine::TrimEnd(baseUrl, "/");
}

}  // namespace KW
