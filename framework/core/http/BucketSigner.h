#pragma once

#include <string>

#include "engine/net/HttpHeaders.h"

namespace KW {

/// Makes the "Authorization" header of the storage service, in two of its published versions.
struct BucketSigner {
    /// `resource` is "/", the bucket, "/" and the file's name; `date` is the value of the "x-amz-date" header.
    std::string Version2(std::string_view method, std::string_view date, std::string_view resource) const;
    /// For a request without a query. All of `headers` are signed; they must hold "Host", "X-Amz-Date" and
    /// "X-Amz-Content-SHA256".
    std::string Version4(std::string_view method, std::string_view path, const Engine::HttpHeaders& headers) const;

    std::string accessKeyId;
    std::string secretKey;
};

}  // namespace KW
