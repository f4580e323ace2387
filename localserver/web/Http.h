#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brim::LocalServer {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

enum eHttpStatus {
    NO_ANSWER = 0,  ///< The connection is dropped instead.
    OK = 200,
    BAD_REQUEST = 400,
    UNAUTHORISED = 401,  ///< The client forgets its token.
    FORBIDDEN = 403,
    NOT_FOUND = 404,
    METHOD_NOT_ALLOWED = 405,
    TOO_LARGE = 413,
    TOO_MANY_REQUESTS = 429,  ///< The client tries again later.
    SERVER_ERROR = 500,
    UNAVAILABLE = 503,
};

struct HttpRequest {
    /// Splits a request line's target into the path and the query, and undoes their escapes.
    void SetTarget(std::string_view target);

    /// Both are empty when absent. Header names match in any case.
    std::string Header(std::string_view name) const;
    std::string Query(std::string_view name) const;

    std::string method;
    std::string path;  ///< Without the leading "/".
    HttpFields query;
    HttpFields headers;  ///< In the order they came.
    std::string body;
};

struct HttpResponse {
    int status = OK;
    std::string body = {};
    std::string contentType = "application/json";
    HttpFields headers = {};
};

}  // namespace Brim::LocalServer
