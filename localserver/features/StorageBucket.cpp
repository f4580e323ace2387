// The storage service, addressed by path: "storage/" + bucket + "/" + key. Files are kept in the server's database.
// Every request must be signed with the access key that the server's settings give: reads, existence tests and
// listings by the older HMAC-SHA1 scheme, uploads by the HMAC-SHA256 one. Without a configured key nothing is served.

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "framework/core/http/BucketSigner.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr std::string_view kStoragePath = "storage/";
constexpr int kMostKeys = 1000;

/// Where a request points: the bucket, and the key within it (empty for the bucket itself).
struct Address {
    std::string bucket;
    std::string key;

    /// What the older scheme signs.
    std::string Resource() const { return "/" + bucket + "/" + key; }
};

Address AddressOf(const HttpRequest& http) {
    const std::string_view rest = std::string_view(http.path).substr(kStoragePath.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {std::string(rest), ""};
    return {std::string(rest.substr(0, slash)), std::string(rest.substr(slash + 1))};
}

/// The service answers everything with these two, which is how a client tells its answers from a proxy's.
HttpFields ServiceHeaders(const Backend& backend) {
    const std::string id = std::to_string(static_cast<int64_t>(backend.clock.Now() * 1000));
    return {{"x-amz-request-id", id}, {"x-amz-id-2", "brim-" + id}};
}

HttpResponse Failure(const Backend& backend, int status, const char* code, const std::string& message) {
    pugi::xml_document document;
    pugi::xml_node error = document.append_child("Error");
    error.append_child("Code").text() = code;
    error.append_child("Message").text() = message.c_str();
    std::ostringstream body;
    document.save(body, "", pugi::format_raw);
    return {status, body.str(), "application/xml", ServiceHeaders(backend)};
}

/// The access key id that an "Authorization" header of either scheme names.
std::string KeyIdOf(std::string_view authorization) {
    if (authorization.starts_with("AWS ")) return std::string(authorization.substr(4, authorization.find(':') - 4));
    const size_t start = authorization.find("Credential=");
    if (start == std::string_view::npos) return {};
    const std::string_view credential = authorization.substr(start + std::string_view("Credential=").size());
    return std::string(credential.substr(0, credential.find('/')));
}

std::string SignedHeaderNames(std::string_view authorization) {
    const size_t start = authorization.find("SignedHeaders=");
    if (start == std::string_view::npos) return {};
    const std::string_view names = authorization.substr(start + std::string_view("SignedHeaders=").size());
    return std::string(names.substr(0, names.find(',')));
}

/// What the client should have signed, worked out from the request as it came.
std::string ExpectedSignature(const Backend& backend, const HttpRequest& http, const Address& address) {
    const KW::BucketSigner signer{backend.settings.bucketKeyId, backend.settings.bucketSecret};
    const std::string authorization = http.Header("authorization");
    if (authorization.starts_with("AWS "))
        return signer.Version2(http.method, http.Header("x-amz-date"), address.Resource());

    Engine::HttpHeaders signedHeaders;
    for (const std::string& name : Engine::SplitNonEmpty(SignedHeaderNames(authorization), ";"))
        signedHeaders.Set(name, http.Header(name));
    if (!signedHeaders.Find("x-amz-date") || !signedHeaders.Find("x-amz-content-sha256") || !signedHeaders.Find("host"))
        return {};
    return signer.Version4(http.method, "/" + http.path, signedHeaders);
}

/// The refusal, when the request is not signed with the configured key.
std::optional<HttpResponse> RefusalOf(const Backend& backend, const HttpRequest& http, const Address& address) {
    const std::string authorization = http.Header("authorization");
    if (backend.settings.bucketSecret.empty() || address.bucket.empty() ||
        !Engine::SecureEquals(KeyIdOf(authorization), backend.settings.bucketKeyId))
        return Failure(backend, FORBIDDEN, "InvalidAccessKeyId", "The access key id is not known here");
    if (!Engine::SecureEquals(authorization, ExpectedSignature(backend, http, address)))
        return Failure(backend, FORBIDDEN, "SignatureDoesNotMatch", "The request's signature does not match");
    return std::nullopt;
}

std::optional<std::string> StoredFile(Backend& backend, const Address& address) {
    return backend.database.Find("SELECT body FROM bucket_files WHERE bucket = ? AND key = ?",
                                 {address.bucket, address.key});
}

HttpResponse NoSuchKey(const Backend& backend, const Address& address) {
    return Failure(backend, NOT_FOUND, "NoSuchKey", "There is no file " + address.key);
}

int KeyLimit(const HttpRequest& http) {
    const int asked = Engine::ParseInt(http.Query("max-keys")).value_or(kMostKeys);
    return std::clamp(asked, 1, kMostKeys);
}

/// The bucket's files whose keys begin with the prefix and follow the marker, in key order. The marker is not echoed:
/// clients take every text in the reply that begins with the prefix for a file's name.
HttpResponse Listing(Backend& backend, const HttpRequest& http, const Address& address) {
    const std::string prefix = http.Query("prefix");
    const std::string marker = http.Query("marker");
    const int limit = KeyLimit(http);

    pugi::xml_document document;
    pugi::xml_node result = document.append_child("ListBucketResult");
    result.append_child("Name").text() = address.bucket.c_str();
    result.append_child("Prefix").text() = prefix.c_str();
    result.append_child("MaxKeys").text() = limit;
    pugi::xml_node truncated = result.append_child("IsTruncated");

    int listed = 0;
    bool isTruncated = false;
    for (const Database::Row& row : backend.database.Run(
             "SELECT key, length(CAST(body AS BLOB)) FROM bucket_files WHERE bucket = ? AND key > ? ORDER BY key",
             {address.bucket, marker})) {
        if (!row[0].starts_with(prefix)) continue;
        if (listed == limit) {
            isTruncated = true;
            break;
        }
        pugi::xml_node contents = result.append_child("Contents");
        contents.append_child("Key").text() = row[0].c_str();
        contents.append_child("Size").text() = row[1].c_str();
        ++listed;
    }
    truncated.text() = isTruncated ? "true" : "false";

    std::ostringstream body;
    document.save(body, "", pugi::format_raw);
    return {OK, body.str(), "application/xml", ServiceHeaders(backend)};
}

HttpResponse Read(Backend& backend, const HttpRequest& http) {
    const Address address = AddressOf(http);
    if (auto refusal = RefusalOf(backend, http, address)) return std::move(*refusal);
    if (address.key.empty()) return Listing(backend, http, address);
    const std::optional<std::string> file = StoredFile(backend, address);
    if (!file) return NoSuchKey(backend, address);
    return {OK, *file, "application/octet-stream", ServiceHeaders(backend)};
}

/// The web server sends the length of the body, and leaves the body out.
HttpResponse TestExistence(Backend& backend, const HttpRequest& http) { return Read(backend, http); }

HttpResponse Write(Backend& backend, const HttpRequest& http) {
    const Address address = AddressOf(http);
    if (auto refusal = RefusalOf(backend, http, address)) return std::move(*refusal);
    if (address.key.empty()) return Failure(backend, BAD_REQUEST, "InvalidRequest", "A file needs a name");
    const std::string bodyHash = Engine::ToHex(Engine::Hash(Engine::eHash::SHA256, http.body));
    if (!Engine::SecureEquals(Engine::ToLower(http.Header("x-amz-content-sha256")), bodyHash))
        return Failure(backend, BAD_REQUEST, "XAmzContentSHA256Mismatch", "The body is not the one that was signed");

    backend.database.Run("INSERT OR REPLACE INTO bucket_files (bucket, key, body) VALUES (?, ?, ?)",
                         {address.bucket, address.key, http.body});
    HttpResponse stored{OK, "", "application/xml", ServiceHeaders(backend)};
    stored.headers.emplace_back("ETag", "\"" + Engine::ToHex(Engine::Hash(Engine::eHash::MD5, http.body)) + "\"");
    return stored;
}

const Feature kStorageBucket = Feature("storage bucket")
                                   .Serve("GET", std::string(kStoragePath), Read)
                                   .Serve("HEAD", std::string(kStoragePath), TestExistence)
                                   .Serve("PUT", std::string(kStoragePath), Write);

}  // namespace
}  // namespace Brim::LocalServer
