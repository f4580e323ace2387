#include "framework/core/http/BucketSigner.h"

#include <map>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "framework/core/encoding/Hmac.h"
#include "framework/core/http/HttpEncoder.h"

namespace KW {

using Engine::eHash;

namespace {

constexpr const char* kAlgorithm = "AWS4-HMAC-SHA256";
constexpr size_t kDayDigits = 8;

struct CanonicalHeaders {
    std::string lines;
    std::string names;
};

CanonicalHeaders Canonicalise(const Engine::HttpHeaders& headers) {
    std::map<std::string, std::string> sorted;
    for (const auto& [name, value] : headers)
        sorted[Engine::ToLower(name)] = Engine::Join(Engine::SplitNonEmpty(value, " \t\r\n"), " ");

    CanonicalHeaders canonical;
    for (const auto& [name, value] : sorted) {
        canonical.lines.append(name).append(":").append(value).append("\n");
        canonical.names += (canonical.names.empty() ? "" : ";") + name;
    }
    return canonical;
}

std::string RequireHeader(const Engine::HttpHeaders& headers, std::string_view name) {
    std::optional<std::string> value = headers.Find(name);
    if (!value) throw std::invalid_argument(std::string(name) + " is missing from a request to sign");
    return std::move(*value);
}

}  // namespace

std::string BucketSigner::Version2(std::string_view method, std::string_view date, std::string_view resource) const {
    const std::string toSign = Engine::Format("{0}\n\n\n\nx-amz-date:{1}\n{2}", method, date, resource);
    return "AWS " + accessKeyId + ":" + hmac::SHA1(secretKey, toSign);
}

std::string BucketSigner::Version4(std::string_view method, std::string_view path,
                                   const Engine::HttpHeaders& headers) const {
    const CanonicalHeaders canonical = Canonicalise(headers);
    const std::string request =
        Engine::Join({std::string(method), path.empty() ? "/" : HttpEncoder::UrlEncode(path, true), /*query*/ "",
                      canonical.lines, canonical.names, RequireHeader(headers, "X-Amz-Content-SHA256")},
                     "\n");

    const std::string time = RequireHeader(headers, "X-Amz-Date");
    const std::vector<std::string> scopeParts = {time.substr(0, kDayDigits), "us-east-1", "s3", "aws4_request"};
    const std::string scope = Engine::Join(scopeParts, "/");
    const std::string toSign =
        Engine::Join({kAlgorithm, time, scope, Engine::ToHex(Engine::Hash(eHash::SHA256, request))}, "\n");

    std::string key = "AWS4" + secretKey;
    for (const std::string& part : scopeParts) key = Engine::Hmac(eHash::SHA256, key, part);
    return Engine::Format("{0} Credential={1}/{2}, SignedHeaders={3}, Signature={4}", kAlgorithm, accessKeyId, scope,
                          canonical.names, Engine::ToHex(Engine::Hmac(eHash::SHA256, key, toSign)));
}

}  // namespace KW
