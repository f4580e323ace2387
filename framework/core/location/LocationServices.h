#pragma once

#include <string>
#include <string_view>

namespace KW {

/// Where the outside services that know the device's address and position are. Each is a base URL with no final "/";
/// one that is empty, as all are at first, is never asked.
struct LocationServices {
    static LocationServices& Get();

    /// For a server that plays all of them.
    void UseHost(std::string_view baseUrl);

    std::string ipEcho;
    std::string keyCdn;
    std::string freeGeoIp;
    std::string hostIp;
};

}  // namespace KW
