#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace Brim {

class OffensivePlay;

/// The offensive plays by tag: by type, by yardage, by their own tags, and each by its name in lower case.
class PlayBuckets {
public:
    using Plays = std::vector<Engine::Ref<OffensivePlay>>;

    /// The plays that one place in the offer draws from.
    struct TagGroup {
        std::vector<std::string> tags;
        bool requireAllTags = true;

        bool operator==(const TagGroup&) const = default;
    };

    static constexpr const char* LONG = "long";
    static constexpr const char* SHORT = "short";
    static constexpr const char* RUN = "run";
    static constexpr const char* FAR_YARDS = "far_yards";
    static constexpr const char* NEAR_YARDS = "near_yards";
    static constexpr const char* ALL = "all";

    explicit PlayBuckets(Plays plays = {});

    /// It can still be asked for by its name or by a tag of its own.
    void RemoveFromFixedBuckets(const Engine::Ref<OffensivePlay>& play);
    /// Reads groups such as "short&far_yards, run|long, screen". An unknown tag is logged and dropped.
    std::vector<TagGroup> ParsePlayTags(std::string_view data) const;
    /// In the playbook's order.
    Plays Resolve(const TagGroup& group) const;

private:
    void Add(const Engine::Ref<OffensivePlay>& play);

    Plays m_plays;
    std::map<std::string, Plays> m_offensiveBuckets;
};

}  // namespace Brim
