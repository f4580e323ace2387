/*
 * Builds a Playbook from an XML tree and refuses it at the first fault. Read indexes the named
 * elements, reads defences, then plays, then the default replies, and at last checks the book as a
 * whole. Formations, schemes, zones and routes are read only where a play or defence uses them, so
 * the contents of an unused one go unchecked. Faults go through Fail on the node or attribute
 * concerned, and the code after such a call relies on its not returning.
 */
#include "game/match/strategy/PlaybookReader.h"

#include <set>

#include "engine/core/Text.h"
#include "framework/core/ListExtensions.h"

namespace Brim {
namespace {

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;
using Engine::XmlAttribute;
using Engine::XmlNode;

constexpr std::string_view kBlockPrefix = "block:";
constexpr std::string_view kManPrefix = "man:";

const std::set<std::string> kNamedElements{"Route", "Zone", "Scheme", "Formation", "Defence", "Play"};
const std::map<std::string, ePlayStrategy> kPlainStrategies{
    {"rush", ePlayStrategy::Blitz}, {"man", ePlayStrategy::ManCoverage}, {"press", ePlayStrategy::Press}};

// The two numbers are x and z, and the height is 0: "12 -3" becomes (12, 0, -3). Any other count
// of words fails, as does a word that is no number.
Vector3 ParsePoint(const std::string& text, const XmlAttribute& user) {
    const std::vector<std::string> words = Engine::SplitNonEmpty(text, " ");
    const std::optional<float> x = words.size() == 2 ? Engine::ParseFloat(words[0]) : std::nullopt;
    const std::optional<float> z = words.size() == 2 ? Engine::ParseFloat(words[1]) : std::nullopt;
    if (!x || !z) user.Fail(fmt::format("'{}' is not a point", text));
    return {*x, 0, *z};
}

/// Routes and zones are drawn for the right of the field: this is what their x is multiplied by.
float SideOf(const BasePlayerPlay& part, std::vector<std::string>& words) {
    // A player who stands at x = -4 gets -1, so a route that bends right on paper bends left for
    // him; "flip" turns that back to 1. The word is also removed from `words`, so that the callers
    // can count what is left.
    const float side = Engine::Sign(part.m_formation.m_position.x);
    return std::erase(words, "flip") > 0 ? -side : side;
}

template <class Part>
bool HasPosition(const BasePlay<Part>& play, const std::string& position) {
    return KW::ListExtensions::FindBy(play.m_players, &Part::PositionName, position) != nullptr;
}

template <class Part>
void RequirePositions(const XmlNode& element, const BasePlay<Part>& play,
                      std::initializer_list<const char*> positions) {
    for (const char* position : positions)
        if (!HasPosition(play, position)) element.Fail(fmt::format("{} needs {}", play.m_name, position));
}

void RequireKeyPlayers(const XmlNode& element, const OffensivePlay& play) {
    switch (play.m_type) {
        case eOffensivePlayType::FieldGoal: return RequirePositions(element, play, {"k_0", "h_0", "ol_0"});
        case eOffensivePlayType::KickOff: return RequirePositions(element, play, {"kr_0"});
        case eOffensivePlayType::Run: return RequirePositions(element, play, {"qb_0", "rb_0"});
        // Covers every type without a case of its own, tutorials included.
        default: return RequirePositions(element, play, {"qb_0", "wr_0"});
    }
}

}  // namespace

// Can be called only on an expiring reader, because the book is moved out at the end.
Playbook PlaybookReader::Read() && {
    IndexByName();
    // Plays name defences, wherever in the file those stand.
    for (const XmlNode& element : m_root.children)
        if (element.name == "Defence") ReadDefence(element);
    for (const XmlNode& element : m_root.children)
        if (element.name == "Play") ReadPlay(element);
    m_book.m_defaultDefenceLongYards = ReadDefaultReplies("LongYardsReplies");
    m_book.m_defaultDefenceShortYards = ReadDefaultReplies("ShortYardsReplies");
    CheckComplete();
    return std::move(m_book);
}

// The key joins element and name, so a Route and a Zone may share a name but two Routes may not.
// The two lists of replies carry no name and are skipped here; ReadDefaultReplies finds them by
// their element.
void PlaybookReader::IndexByName() {
    for (const XmlNode& element : m_root.children) {
        if (element.name == "LongYardsReplies" || element.name == "ShortYardsReplies") continue;
        if (!kNamedElements.contains(element.name)) element.Fail("Unknown element " + element.name);

        const std::string& name = element.Require("name").value;
        if (!m_named.try_emplace({element.name, name}, &element).second)
            element.Fail(fmt::format("There is already a {} named {}", element.name, name));
    }
}

// `user` is the attribute that mentions the name, so that the error points at the place of use.
const XmlNode& PlaybookReader::Named(const std::string& element, const std::string& name,
                                     const XmlAttribute& user) const {
    const auto found = m_named.find({element, name});
    if (found == m_named.end()) user.Fail(fmt::format("There is no {} named {}", element, name));
    return *found->second;
}

// Players are stored in the order of the attributes, which ReadParts relies on to match spots with
// players.
Ref<Formation> PlaybookReader::ReadFormation(const XmlNode& element) const {
    const Ref<Formation> formation = Engine::Make<Formation>();
    formation->m_name = element.Get("name");
    std::map<eRole, int> counts;
    for (const XmlAttribute& spot : element.attributes) {
        if (spot.name == "name") continue;
        // "wr_1" gives "wr". Without an underscore the whole name is taken as the role, and the
        // check of the number below then refuses it.
        const std::string roleName = spot.name.substr(0, spot.name.find('_'));
        const eRole role = Engine::ParseEnum<eRole>(roleName).value_or(eRole::None);
        // Roles are bits that can be combined into groups, and a spot must have exactly one of
        // them.
        if (!std::has_single_bit(static_cast<unsigned>(role))) spot.Fail("Unknown role " + roleName);

        // Each role is numbered from 0 without gaps: after wr_0, a wr_2 fails because wr_1 should
        // stand there.
        const std::string expected = fmt::format("{}_{}", roleName, counts[role]++);
        if (spot.name != expected) spot.Fail(fmt::format("{} stands where {} should", spot.name, expected));
        formation->m_players.push_back({role, ParsePoint(spot.value, spot)});
    }
    if (std::ssize(formation->m_players) > Playbook::kMaxPlayersPerSide)
        element.Fail(fmt::format("A side has at most {} players", Playbook::kMaxPlayersPerSide));
    return formation;
}

template <class Part>
void PlaybookReader::ReadParts(const XmlNode& element, BasePlay<Part>& play, std::vector<Ref<Formation>>& formations,
                               std::initializer_list<std::string_view> settings) {
    // Shared by both sides. `settings` lists the attributes that are not positions; any other
    // attribute must name a spot of the formation.
    play.m_name = element.Get("name");
    const XmlAttribute& formationName = element.Require("formation");
    const XmlNode& spots = Named("Formation", formationName.value, formationName);
    // Plays that use the same formation share one object, read at its first use.
    play.m_formation = KW::ListExtensions::FirstOrDefault(formations, &Formation::m_name, formationName.value);
    if (!play.m_formation) play.m_formation = formations.emplace_back(ReadFormation(spots));

    const XmlAttribute* schemeName = element.Find("scheme");
    const XmlNode* scheme = schemeName ? &Named("Scheme", schemeName->value, *schemeName) : nullptr;
    for (const XmlAttribute& spot : spots.attributes) {
        if (spot.name == "name") continue;
        const Ref<Part> part = Engine::Make<Part>();
        // The size before the push is the index of this spot: with one part already made, the next
        // takes player 1. It fits because ReadFormation walks the same attributes and also skips
        // "name".
        part->m_formation = play.m_formation->m_players[play.m_players.size()];
        part->PositionName = spot.name;
        play.m_players.push_back(part);

        // The play's own job for a position wins over the scheme's. With neither, the part stays
        // as it was made.
        const XmlAttribute* job = element.Find(spot.name);
        if (!job && scheme) job = scheme->Find(spot.name);
        if (job) ReadJob(*job, *part);
    }

    // Needs the finished parts, since HasPosition searches them. It catches a misspelt position in
    // the play itself; a scheme may name positions that this formation lacks.
    for (const XmlAttribute& attribute : element.attributes)
        if (std::ranges::count(settings, attribute.name) == 0 && !HasPosition(play, attribute.name))
            attribute.Fail(fmt::format("{} has no {}", formationName.value, attribute.name));
}

void PlaybookReader::ReadDefence(const XmlNode& element) {
    const Ref<DefensivePlay> play = Engine::Make<DefensivePlay>();
    play->m_type = m_fields.Get(element, "type", eDefensivePlayType::Standard);
    ReadParts(element, *play, m_book.m_defensiveFormations, {"name", "formation", "scheme", "type"});
    if (play->m_type == eDefensivePlayType::KickOff) RequirePositions(element, *play, {"k_0"});
    m_book.m_defensivePlays.push_back(play);
}

// The modifiers may stand anywhere, as they are taken out before the rest is counted. "stay-back
// man:wr_0" sets m_stayBehindScrimmage and leaves one job, covering wr_0.
void PlaybookReader::ReadJob(const XmlAttribute& job, DefensivePlayerPlay& part) const {
    std::vector<std::string> words = Engine::SplitNonEmpty(job.value, " ");
    const float side = SideOf(part, words);
    part.m_stayBehindScrimmage = std::erase(words, "stay-back") > 0;
    part.m_stayInZone = std::erase(words, "stay-in-zone") > 0;
    if (words.size() != 1) job.Fail("A defender has one job");

    // A bare "man" has no colon and falls through to the plain strategies. The attacker's name is
    // only tested for being there, as no offensive play has been read yet.
    if (words[0].starts_with(kManPrefix)) {
        part.m_strategy = ePlayStrategy::ManCoverage;
        part.m_markedPosition = words[0].substr(kManPrefix.size());
        if (part.m_markedPosition.empty()) job.Fail("Name the attacker that he covers");
        return;
    }
    if (const auto plain = kPlainStrategies.find(words[0]); plain != kPlainStrategies.end()) {
        part.m_strategy = plain->second;
        return;
    }

    // Any other word must be the name of a zone. The plain words are tried first, so a zone named
    // "rush" could not be reached.
    const XmlNode& zone = Named("Zone", words[0], job);
    zone.AllowOnly({"name", "centre", "reach"});
    const XmlAttribute& centre = zone.Require("centre");
    const Vector2 reach = m_fields.As<Vector2>(zone.Require("reach"));
    if (reach.x <= 0 || reach.y <= 0) zone.Fail("A zone's reach must be positive");
    part.m_strategy = ePlayStrategy::ZoneCoverage;
    // The centre is mirrored but not added to the player's spot, unlike the points of a route: "6
    // 10" on side -1 gives (-6, 0, 10).
    part.m_route = {ParsePoint(centre.value, centre) * Vector3(side, 1, 1)};
    part.m_zoneWidth = reach.x;
    part.m_zoneHeight = reach.y;
}

void PlaybookReader::ReadPlay(const XmlNode& element) {
    const Ref<OffensivePlay> play = Engine::Make<OffensivePlay>();
    play->m_type = m_fields.As<eOffensivePlayType>(element.Require("type"));
    play->m_distance = m_fields.Get(element, "distance", ePlayDistance::All);
    play->m_tags = Engine::SplitNonEmpty(element.Get("tags"), " ");
    play->m_overrideSnapReceiver = element.Get("snapTo");
    ReadParts(element, *play, m_book.m_offensiveFormations,
              {"name", "formation", "scheme", "type", "distance", "tags", "snapTo", "replies"});
    RequireKeyPlayers(element, *play);

    // A tutorial must list its replies, and Require fails without them. Other types may leave them
    // out, but a list that is given is checked.
    if (element.Find("replies") || play->m_type == eOffensivePlayType::Tutorial)
        play->m_defence = ReadReplies(element.Require("replies"));
    // If Easy or Hard appears twice, the later one replaces the earlier.
    for (const XmlNode& child : element.children) {
        if (child.name != "Easy" && child.name != "Hard") child.Fail("Unknown element " + child.name);
        (child.name == "Easy" ? play->m_easy : play->m_hard) = ReadDifficulty(child);
    }
    m_book.m_offensivePlays.push_back(play);
}

// Reads an optional route followed by an optional block, as in "flip slant block:lb_0". The block
// has to be last once SideOf has removed "flip". An empty job is allowed and leaves the route
// empty.
void PlaybookReader::ReadJob(const XmlAttribute& job, OffensivePlayerPlay& part) const {
    std::vector<std::string> words = Engine::SplitNonEmpty(job.value, " ");
    const float side = SideOf(part, words);
    if (!words.empty() && words.back().starts_with(kBlockPrefix)) {
        part.m_markedPosition = KW::ListExtensions::Pop(words).substr(kBlockPrefix.size());
        // The position must exist in every standard defence, not just in one. This is why all
        // defences are read before the first play. Defences of other types are not consulted.
        for (const Ref<DefensivePlay>& defence : m_book.m_defensivePlays)
            if (defence->m_type == eDefensivePlayType::Standard && !HasPosition(*defence, part.m_markedPosition))
                job.Fail(fmt::format("{} has no {} to block", defence->m_name, part.m_markedPosition));
    }
    if (words.size() > 1) job.Fail("An attacker has one route, and then one block");
    if (!words.empty()) ReadRoute(Named("Route", words[0], job), side, part);
}

void PlaybookReader::ReadRoute(const XmlNode& route, float side, OffensivePlayerPlay& part) const {
    route.AllowOnly({"name", "path", "end", "tossAt", "blockAt", "catchFrom"});
    const XmlAttribute& path = route.Require("path");
    // Points are offsets from the player's spot, with x mirrored by `side`. From (-4, 0, -1) on
    // side -1, the path "0 5,3 8" gives (-4, 0, 4) and (-7, 0, 7).
    for (const std::string& point : Engine::Split(path.value, ','))
        part.m_route.push_back(part.m_formation.m_position + ParsePoint(point, path) * Vector3(side, 1, 1));

    part.m_routeEnd = m_fields.Get(route, "end", eRouteEndBehaviour::Continue);
    part.m_tossIndex = m_fields.Get(route, "tossAt", -1);
    part.m_blockIndex = m_fields.Get(route, "blockAt", -1);
    part.m_minCatchIndex = m_fields.Get(route, "catchFrom", 0);
    // Indices count from 0, so a path of two points accepts 1 and refuses 2. Testing the largest
    // covers all three, and the default of -1 passes.
    if (std::max({part.m_tossIndex, part.m_blockIndex, part.m_minCatchIndex}) >= std::ssize(part.m_route))
        route.Fail("The path has no such point");
}

OffensivePlay::Difficulty PlaybookReader::ReadDifficulty(const XmlNode& element) const {
    element.AllowOnly({"lookahead", "defence"});
    const XmlAttribute* defence = element.Find("defence");
    // Without the attributes, the lookahead is -1 and the defence's name is empty.
    return {m_fields.Get(element, "lookahead", -1.0f), defence ? CheckedReply(defence->value, *defence) : ""};
}

DefaultDefencePlayList PlaybookReader::ReadDefaultReplies(const char* element) const {
    const XmlNode* lists = m_root.Child(element);
    if (!lists) m_root.Fail(fmt::format("The playbook needs {}", element));
    lists->AllowOnly({"longPass", "shortPass", "run"});
    return {ReadReplies(lists->Require("longPass")), ReadReplies(lists->Require("shortPass")),
            ReadReplies(lists->Require("run"))};
}

// A bar separates steps and a comma separates the defences within one: "A, B | C" gives two steps,
// the first holding A and B. Names are trimmed, so spaces around them do not matter.
std::vector<DefencePlayList> PlaybookReader::ReadReplies(const XmlAttribute& text) const {
    std::vector<DefencePlayList> steps;
    for (const std::string& step : Engine::Split(text.value, '|')) {
        DefencePlayList& list = steps.emplace_back();
        for (const std::string& name : Engine::Split(step, ','))
            list.m_plays.push_back(CheckedReply(Engine::Trim(name), text));
    }
    return steps;
}

// Gives back the name it was given; the point is the lookup, which fails at `user` when there is
// no such defence.
std::string PlaybookReader::CheckedReply(const std::string& name, const XmlAttribute& user) const {
    return Named("Defence", name, user).Get("name");
}

// Runs last, because it searches the finished lists of both sides.
void PlaybookReader::CheckComplete() const {
    for (const char* name : {Playbook::kKickOff, Playbook::kKickOffNewRules, Playbook::kKickOffTutorial})
        if (!m_book.FindOffensivePlay(name) || !m_book.FindDefensivePlay(name))
            m_root.Fail(fmt::format("Both sides need a play named {}", name));
    if (!m_book.FindOffensivePlay(eOffensivePlayType::FieldGoal) ||
        !m_book.FindDefensivePlay(eDefensivePlayType::FieldGoal))
        m_root.Fail("Both sides need a field goal play");

    // Each of the three scrimmage types needs a play for long yards and one for short, six cases
    // in all. A single play may serve several of them.
    for (const eOffensivePlayType type : Engine::EnumValues<eOffensivePlayType>()) {
        for (const bool isShortYards : {false, true}) {
            const auto suits = [&](const Ref<OffensivePlay>& play) { return play->IsCompatible(type, isShortYards); };
            if (IsScrimmagePlay(type) && std::ranges::none_of(m_book.m_offensivePlays, suits))
                m_root.Fail(fmt::format("There is no {} for {} yards", Engine::EnumName(type),
                                        isShortYards ? "short" : "long"));
        }
    }
}

}  // namespace Brim
