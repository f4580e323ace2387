/*
 * Wraps ICU's regular expressions, compiling the pattern once and converting text from UTF-8 and
 * back around each search. The position of a search lives in a matcher made for that call, while
 * copies share the compiled pattern unchanged, so threads do not disturb each other.
 */
#include "engine/platform/Regex.h"

#include <unicode/regex.h>

#include <stdexcept>

#include "engine/platform/IcuText.h"

namespace Engine {
namespace {

// ICU reports errors through a status instead of throwing. Its warnings count as success here.
void ThrowOnFailure(UErrorCode status, std::string_view detail) {
    if (U_SUCCESS(status)) return;
    throw std::invalid_argument("Regular expression failed (" + std::string(u_errorName(status)) +
                                "): " + std::string(detail));
}

}  // namespace

struct Regex::Compiled {
    /// The matcher refers to `text`, which must outlive it.
    std::unique_ptr<icu::RegexMatcher> MatcherFor(const icu::UnicodeString& text) const {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
        ThrowOnFailure(status, "cannot start matching");
        return matcher;
    }

    std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto compiled = std::make_shared<Compiled>();
    compiled->pattern.reset(icu::RegexPattern::compile(ToIcu(pattern), 0, status));
    // Must come before the assignment, as a failed compile leaves no pattern to match with.
    ThrowOnFailure(status, pattern);
    m_compiled = std::move(compiled);
}

bool Regex::IsMatch(std::string_view text) const { return Find(text).has_value(); }

std::optional<std::string> Regex::Find(std::string_view text, int group) const {
    // Named, not a temporary, because the matcher reads it until the function returns.
    const icu::UnicodeString input = ToIcu(text);
    const auto matcher = m_compiled->MatcherFor(input);
    if (!matcher->find()) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    // A group that took no part in the match gives "", not nullopt: group 1 of "(a)|b" on "b". A
    // number the pattern lacks throws, though only once something has matched.
    const icu::UnicodeString match = matcher->group(group, status);
    ThrowOnFailure(status, "no such group");
    return FromIcu(match);
}

std::string Regex::ReplaceAll(std::string_view text, std::string_view replacement) const {
    const icu::UnicodeString input = ToIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString replaced = m_compiled->MatcherFor(input)->replaceAll(ToIcu(replacement), status);
    ThrowOnFailure(status, replacement);
    return FromIcu(replaced);
}

}  // namespace Engine
