#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// HTTP headers in the order in which they were first set. Names compare without regard to case.
class HttpHeaders {
public:
    using Header = std::pair<std::string, std::string>;

    /// A name that is already there keeps its place and takes the new value.
    void Set(std::string name, std::string value);
    std::optional<std::string> Find(std::string_view name) const;

    auto begin() const { return m_headers.begin(); }
    auto end() const { return m_headers.end(); }
    bool empty() const { return m_headers.empty(); }

private:
    std::vector<Header> m_headers;
};

}  // namespace Engine
