/*
 * Converts stats between their enum names and the snake-case keys used in data, and serialises the
 * structs that hold them. StatKey makes the key for writing, and JoinWords undoes its underscores
 * for reading.
 */
#include "game/config/match/Stat.h"

#include "engine/core/Text.h"
#include "framework/core/DictSerialiser.h"

namespace Brim {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

/// Drops each underscore between two lower-case letters. A letter serves only one underscore.
std::string JoinWords(std::string key) {
    // Adding to i, not subtracting from the unsigned size, keeps keys shorter than two letters
    // from wrapping around.
    for (size_t i = 0; i + 2 < key.size(); ++i) {
        // The erase moves the next letter into the underscore's place and the loop then steps past
        // it. So run_speed becomes runspeed, but a_b_c becomes ab_c.
        if (IsLower(key[i]) && key[i + 1] == '_' && IsLower(key[i + 2])) key.erase(++i, 1);
    }
    return key;
}

}  // namespace

std::string StatKey(eStat stat) {
    std::string key;
    for (const char c : Engine::EnumName(stat)) {
        // RunSpeed becomes run_speed, while adjoining capitals stay together. Lowering the case
        // has to wait until the end, since this test needs the original letters.
        if (IsUpper(c) && !key.empty() && IsLower(key.back())) key += '_';
        key += c;
    }
    return Engine::ToLower(key);
}

void SerialiseSnakeCase(KW::DictSerialiser& serialiser, std::string_view id, eStat& stat) {
    std::string key = serialiser.IsWriting() ? StatKey(stat) : std::string();
    serialiser.Serialise(id, key);
    // Text that names no stat gives RunSpeed, replacing whatever the field held before.
    if (serialiser.IsReading()) stat = Engine::ParseEnum<eStat>(JoinWords(key), true).value_or(eStat::RunSpeed);
}

void StatValueRange::Serialise(KW::DictSerialiser& serialiser) {
    SerialiseSnakeCase(serialiser, "stat", m_stat);
    serialiser.Serialise("min", m_min);
    serialiser.Serialise("max", m_max);
}

void StatMappings::Serialise(KW::DictSerialiser& serialiser) {
    SerialiseSnakeCase(serialiser, "from", m_from);
    SerialiseSnakeCase(serialiser, "to", m_to);
}

void StatOffsets::Serialise(KW::DictSerialiser& serialiser) {
    SerialiseSnakeCase(serialiser, "stat", m_stat);
    serialiser.Serialise("offset", m_offset);
}

}  // namespace Brim
