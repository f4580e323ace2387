/*
 * Sorts enabled plays into named buckets and answers tag queries against them. The constructor
 * fills the buckets, ParsePlayTags turns text into groups whose tags all name existing buckets,
 * and Resolve finds the plays that a group matches. Because buckets may be emptied but are not
 * removed, a parsed group stays valid for Resolve.
 */
#include "game/match/strategy/PlayBuckets.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/match/strategy/Playbook.h"

namespace Brim {
namespace {

constexpr std::array kFixedBuckets{PlayBuckets::LONG,      PlayBuckets::SHORT,      PlayBuckets::RUN,
                                   PlayBuckets::FAR_YARDS, PlayBuckets::NEAR_YARDS, PlayBuckets::ALL};

const char* BucketOf(eOffensivePlayType type) {
    if (type == eOffensivePlayType::Run) return PlayBuckets::RUN;
    return type == eOffensivePlayType::ShortPass ? PlayBuckets::SHORT : PlayBuckets::LONG;
}

}  // namespace

PlayBuckets::PlayBuckets(Plays plays) : m_plays(std::move(plays)) {
    // Created even if no play falls into them, so that their names remain known tags and at() in
    // Resolve finds them.
    for (const char* name : kFixedBuckets) m_offensiveBuckets.try_emplace(name);
    for (const Engine::Ref<OffensivePlay>& play : m_plays)
        if (play->m_enabled) Add(play);
}

void PlayBuckets::Add(const Engine::Ref<OffensivePlay>& play) {
    // Other plays, such as kicks, can be reached by name or by their own tags but are not in
    // "all".
    if (IsScrimmagePlay(play->m_type)) {
        m_offensiveBuckets[BucketOf(play->m_type)].push_back(play);
        m_offensiveBuckets[ALL].push_back(play);
        // A distance that is neither ShortYards nor LongYards puts the play in both yardage
        // buckets.
        if (play->m_distance != ePlayDistance::ShortYards) m_offensiveBuckets[FAR_YARDS].push_back(play);
        if (play->m_distance != ePlayDistance::LongYards) m_offensiveBuckets[NEAR_YARDS].push_back(play);
    }
    m_offensiveBuckets[Engine::ToLower(play->m_name)] = {play};
    for (const std::string& tag : play->m_tags) m_offensiveBuckets[tag].push_back(play);
}

void PlayBuckets::RemoveFromFixedBuckets(const Engine::Ref<OffensivePlay>& play) {
    for (const char* name : kFixedBuckets) std::erase(m_offensiveBuckets[name], play);
}

std::vector<PlayBuckets::TagGroup> PlayBuckets::ParsePlayTags(std::string_view data) const {
    std::vector<TagGroup> groups;
    for (const std::string& text : Engine::Split(data, ',')) {
        TagGroup& group = groups.emplace_back();
        // "&" wins if both signs occur: "a&b|c" splits into "a" and "b|c", and the latter is
        // looked up as one tag. A lone tag counts as requiring all.
        group.requireAllTags = Engine::Contains(text, "&") || !Engine::Contains(text, "|");
        for (const std::string& piece : Engine::Split(text, group.requireAllTags ? '&' : '|')) {
            if (std::string tag = Engine::Trim(piece); m_offensiveBuckets.contains(tag)) {
                group.tags.push_back(std::move(tag));
            } else {
                Engine::Log::Error("Invalid play tag " + tag);
            }
        }
        // A group whose tags were all unknown widens to "all" instead of matching nothing.
        if (group.tags.empty()) group.tags.emplace_back(ALL);
    }
    return groups;
}

PlayBuckets::Plays PlayBuckets::Resolve(const TagGroup& group) const {
    Plays matches;
    // Walking m_plays, not the buckets, keeps the order and adds a play once however many tags
    // hold it.
    for (const Engine::Ref<OffensivePlay>& play : m_plays) {
        const auto holdsPlay = [&](const std::string& tag) {
            return std::ranges::count(m_offensiveBuckets.at(tag), play) > 0;
        };
        if (group.requireAllTags ? std::ranges::all_of(group.tags, holdsPlay)
                                 : std::ranges::any_of(group.tags, holdsPlay))
            matches.push_back(play);
    }
    return matches;
}

}  // namespace Brim
