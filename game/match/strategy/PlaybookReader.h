/*
 * Declares a reader for one use, which holds the XML root, an index into it and the book being
 * built. ReadDefence and ReadPlay add to the book, and ReadParts fills in the play they have
 * begun; the const methods return a value or fill the part they are given.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "game/match/strategy/Playbook.h"

namespace Brim {

/// Turns the notation of docs/playbook.md into plays, and refuses a playbook that could stall a match.
class PlaybookReader {
public:
    // Keeps a reference, so the tree must outlive the reader.
    explicit PlaybookReader(const Engine::XmlNode& root) : m_root(root) {}

    Playbook Read() &&;

private:
    using XmlNode = Engine::XmlNode;
    using XmlAttribute = Engine::XmlAttribute;

    void IndexByName();
    const XmlNode& Named(const std::string& element, const std::string& name, const XmlAttribute& user) const;

    Engine::Ref<Formation> ReadFormation(const XmlNode& element) const;
    template <class Part>
    void ReadParts(const XmlNode& element, BasePlay<Part>& play, std::vector<Engine::Ref<Formation>>& formations,
                   std::initializer_list<std::string_view> settings);

    void ReadDefence(const XmlNode& element);
    // ReadParts picks between the two ReadJob overloads by the type of the part.
    void ReadJob(const XmlAttribute& job, DefensivePlayerPlay& part) const;

    void ReadPlay(const XmlNode& element);
    void ReadJob(const XmlAttribute& job, OffensivePlayerPlay& part) const;
    void ReadRoute(const XmlNode& route, float side, OffensivePlayerPlay& part) const;
    OffensivePlay::Difficulty ReadDifficulty(const XmlNode& element) const;
    DefaultDefencePlayList ReadDefaultReplies(const char* element) const;
    std::vector<DefencePlayList> ReadReplies(const XmlAttribute& text) const;
    std::string CheckedReply(const std::string& name, const XmlAttribute& user) const;

    void CheckComplete() const;

    const XmlNode& m_root;
    Engine::FieldReader m_fields;
    // The pointers lead into the tree under m_root.
    std::map<std::pair<std::string, std::string>, const XmlNode*> m_named;  ///< By element and name.
    // Also consulted while it grows: blocks are checked against its defences.
    Playbook m_book;
};

}  // namespace Brim
