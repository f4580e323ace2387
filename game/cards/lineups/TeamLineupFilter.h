#pragma once

#include <string>
#include <vector>

namespace Brim {

class BrimItem;

/// The rules of a lineup that is not free: which cards may play, and how many of them must be required ones.
class TeamLineupFilter {
public:
    virtual int MinRequiredPlayers() const = 0;
    virtual int MaxRequiredPlayers() const = 0;
    virtual bool IsLineupValid(const std::vector<std::string>& playerIds) const = 0;
    virtual bool IsAvailable(const BrimItem& card) const = 0;
    virtual bool IsRequired(const BrimItem& card) const = 0;

protected:
    ~TeamLineupFilter() = default;
};

}  // namespace Brim
