#pragma once

#include <optional>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Value.h"
#include "framework/core/Service.h"

namespace KW {

/// The install-attribution service, which tells what brought a player to the game and what they went on to do.
class IAttribution : public Service<IAttribution> {
public:
    /// Takes the deep link and its passthrough value.
    using LinkHandler = Engine::Callback<std::string, std::string>;

    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void Report(const std::string& name, const Engine::Dictionary& attributes) = 0;
    /// Also hears of the link that the app was started with.
    virtual void SetLinkHandler(const LinkHandler& handler) = 0;
    /// "packageName", "platform" and those of the identifiers "amid", "aifa", "asid", "oaid", "imei" and "andi" that
    /// the device has.
    virtual std::optional<Engine::Dictionary> DeviceInfo() const = 0;

protected:
    ~IAttribution() = default;
};

}  // namespace KW
