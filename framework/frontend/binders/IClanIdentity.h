#pragma once

#include <string>

namespace KW::Frontend {

/// What DD_SetClanAvatar needs of a clan's record.
class IClanIdentity {
public:
    /// May be empty.
    virtual const std::string& ClanId() const = 0;

protected:
    ~IClanIdentity() = default;
};

}  // namespace KW::Frontend
