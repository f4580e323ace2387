#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares an enum class together with its names, in a namespace or in a class:
/// `ENGINE_ENUM(eState, CREATED, SENDING, FAILED = 4);`. A value may use numbers, earlier names, `<<` and `|`.
#define ENGINE_ENUM(Name, ...)       \
    enum class Name { __VA_ARGS__ }; \
    static_assert(sizeof(::Engine::Detail::EnumDeclaration<Name, #Name ":" #__VA_ARGS__>) > 0)

namespace Engine {

/// The names and values of one enum, for code that does not know its type.
class EnumInfo {
public:
    struct Entry {
        std::string name;
        int value = 0;
    };

    explicit EnumInfo(std::string_view declaration);

    const std::string& Name() const { return m_name; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    /// The first name with this value, or the value in decimal when it has none.
    std::string NameOf(int value) const;
    /// Accepts a name or a decimal number, with blanks around it.
    std::optional<int> Parse(std::string_view text, bool ignoreCase = false) const;

private:
    int Evaluate(std::string_view expression) const;

    std::string m_name;
    std::vector<Entry> m_entries;
};

namespace Detail {

template <std::size_t Size>
struct Literal {
    constexpr Literal(const char (&source)[Size]) {
        for (std::size_t i = 0; i < Size; ++i) text[i] = source[i];
    }
    char text[Size]{};
};

// A friend definition is the one way to attach data to a type from inside a class and a namespace alike.
template <class E>
struct EnumKey {
    friend constexpr auto DeclarationOf(EnumKey);
};

template <class E, Literal Declaration>
struct EnumDeclaration {
    friend constexpr auto DeclarationOf(EnumKey<E>) { return static_cast<const char*>(Declaration.text); }
};

}  // namespace Detail

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { DeclarationOf(Detail::EnumKey<E>{}); };

template <NamedEnum E>
const EnumInfo& EnumInfoOf() {
    static const EnumInfo info(DeclarationOf(Detail::EnumKey<E>{}));
    return info;
}

template <NamedEnum E>
std::string EnumName(E value) {
    return EnumInfoOf<E>().NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    const std::optional<int> value = EnumInfoOf<E>().Parse(text, ignoreCase);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

/// Every declared value, in order of declaration.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const EnumInfo::Entry& entry : EnumInfoOf<E>().Entries()) values.push_back(static_cast<E>(entry.value));
    return values;
}

}  // namespace Engine
