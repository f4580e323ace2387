#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A compiled regular expression over UTF-8 text. Cheap to copy, and safe to share between threads.
class Regex {
public:
    /// Throws `std::invalid_argument` for a malformed pattern.
    explicit Regex(std::string_view pattern);

    /// Whether it matches anywhere in the text.
    bool IsMatch(std::string_view text) const;
    /// The first match, or that match's capture group.
    std::optional<std::string> Find(std::string_view text, int group = 0) const;
    /// In `replacement`, "$1" stands for the first capture group.
    std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

private:
    struct Compiled;

    std::shared_ptr<const Compiled> m_compiled;
};

}  // namespace Engine
