#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class eTimeZone { Local, Utc };

/// The conventions of one language and region, for text that people read. Nothing stored or sent may go through it.
/// Cheap to copy. Main thread only.
class Culture {
public:
    /// The culture in use: "en-US" until a program sets another, so that tests do not depend on the machine.
    static Culture Current();
    static void SetCurrent(const Culture& culture);
    /// The one that the user's environment names.
    static Culture OfSystem();
    /// By language tag, such as "pt-BR"; none when there is no such culture.
    static std::optional<Culture> Find(std::string_view name);

    std::string Name() const;

    /// Dictionary order: negative, zero or positive.
    int Compare(std::string_view a, std::string_view b) const;
    std::string ToUpper(std::string_view text) const;
    std::string ToLower(std::string_view text) const;

    /// With group separators and exactly `decimals` decimals.
    std::string FormatNumber(double value, int decimals) const;
    /// With no group separators and as many decimals as it takes.
    std::string FormatPlainNumber(double value) const;
    /// The whole text, blanks around it aside, must be a number. It may have a sign, group separators and an exponent.
    std::optional<double> ParseNumber(std::string_view text) const;

    /// `pattern` uses the Unicode date field letters: "MMM dd, yyyy", "MMMM", "h:mm a".
    std::string FormatDate(double unixSeconds, std::string_view pattern, eTimeZone zone = eTimeZone::Local) const;
    std::string ShortDate(double unixSeconds, eTimeZone zone = eTimeZone::Local) const;
    std::string ShortTime(double unixSeconds, eTimeZone zone = eTimeZone::Local) const;

private:
    struct Rules;

    explicit Culture(std::shared_ptr<Rules> rules) : m_rules(std::move(rules)) {}

    std::shared_ptr<Rules> m_rules;
};

}  // namespace Engine
