#include "framework/core/http/AmazonS3.h"

#include <fmt/chrono.h>

#include <pugixml.hpp>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/net/Workers.h"
#include "engine/platform/Crypto.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/core/Debug.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/http/BucketSigner.h"
#include "framework/core/http/HttpRequest.h"

namespace KW {

using Engine::Format;
using Engine::Ref;
namespace HttpStatus = Engine::HttpStatus;

ENGINE_REGISTER(AmazonS3);

namespace {

constexpr const char* kUserAgent = "dotnet";
constexpr int kUploadAttempts = 3;
constexpr double kUploadRetryDelay = 5;  // Seconds.
constexpr int kExistenceTimeLimitMs = 5000;
constexpr int kMostHits = 1000;

struct Listing {
    std::optional<std::vector<std::string>> fileList;
    bool isTruncated = false;
};

Listing ParseListing(const std::string& xml, const std::string& prefix) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) return {};

    // One of the reply's texts is the prefix itself; the longer ones that begin with it name files.
    std::vector<std::string> files;
    for (const pugi::xpath_node& found : document.select_nodes("//text()")) {
        const std::string_view text = found.node().value();
        if (text.size() > prefix.size() && text.starts_with(prefix)) files.emplace_back(text);
    }
    return {std::move(files), document.select_node("//IsTruncated").node().text().as_bool()};
}

bool Succeeded(const HttpRequest& request) { return !request.HasError() && request.Status() == HttpStatus::Ok; }

/// Only the service's own 404 means that there is no such file; a proxy's means nothing.
bool SaysFileIsAbsent(const HttpRequest& request) {
    const auto hasHeader = [&](const char* name) { return !request.GetResponseHeader(name).value_or("").empty(); };
    return request.Status() == HttpStatus::NotFound && hasHeader("x-amz-request-id") && hasHeader("x-amz-id-2");
}

void ReportDownload(const std::string& filename, const HttpRequest& request) {
    const bool succeeded = Succeeded(request);
    const std::string failure =
        request.HasError() ? "error: " + request.Error() : Format("bad, status {0}", request.Status());
    AnalyticsRelay::Log("amazon_s3_get", {{"filename", filename},
                                          {"response", succeeded ? "ok" : failure},
                                          {"data_size", succeeded ? Engine::Value(request.BytesDownloaded()) : "0"}});
}

std::string WhyListingFailed(const HttpRequest& request) {
    if (request.HasError()) return "Error sending GET request: error = " + request.Error();
    if (request.Text().empty())
        return Format("Error sending GET request: received 0b of data, status: {0}", request.Status());
    return Format("Error sending GET request!  Status code: {0}, Response: {1}", request.Status(), request.Text());
}

std::tm UtcCalendar(double unixSeconds) { return fmt::gmtime(static_cast<std::time_t>(unixSeconds)); }

/// The host, with any port, and the path.
std::pair<std::string, std::string> SplitUrl(const std::string& url) {
    const size_t host = url.find("//") + 2;
    const size_t path = url.find('/', host);
    return {url.substr(host, path - host), url.substr(path)};
}

}  // namespace

void AmazonS3::Describe(Engine::Type<AmazonS3>& type) {
    type.Field("m_bucket", &AmazonS3::m_bucket)
        .Field("m_serviceHost", &AmazonS3::m_serviceHost)
        .Field("m_urlBase", &AmazonS3::m_urlBase)
        .Field("m_accessKeyID", &AmazonS3::m_accessKeyID)
        .Field("m_secretKey", &AmazonS3::m_secretKey)
        .Field("m_requireServerTime", &AmazonS3::m_requireServerTime);
}

void AmazonS3::GetFile(const std::string& filename, S3Callback callback) {
    Debug::Log("AmazonS3.GetFile called with filename: " + filename);
    StartRoutine(Download(filename, std::move(callback)));
}

void AmazonS3::PutFile(const std::string& filename, std::string data, S3Callback callback) {
    Debug::Log("AmazonS3.PutFile called with filename: " + filename);
    StartRoutine(Upload(filename, std::move(data), std::move(callback)));
}

void AmazonS3::HeadFile(const std::string& filename, HeadCallback callback) {
    Debug::Log("AmazonS3.FileExists called with filename: " + filename);
    StartRoutine(TestExistence(filename, std::move(callback)));
}

void AmazonS3::ListFiles(std::string bucketDir, ListCallback callback, int maxHits, const std::string& startKey) {
    Debug::Log(Format("AmazonS3.ListFiles called with bucket: {0}, maxHits: {1}, startKey: {2}", bucketDir, maxHits,
                      startKey));
    if (!bucketDir.ends_with('/')) bucketDir += '/';
    std::string query = "?prefix=" + bucketDir;
    if (!startKey.empty()) query += "&marker=" + startKey;
    if (maxHits >= 1 && maxHits <= kMostHits) query += "&max-keys=" + std::to_string(maxHits);
    StartRoutine(List(bucketDir, query, std::move(callback)));
}

bool AmazonS3::ShouldWaitForServerTime() const {
    return m_requireServerTime && (!SyncedTime::Instance() || !SyncedTime::IsSynced());
}

std::string AmazonS3::GetAmazonDate() const { return fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", UtcCalendar(Now())); }

Engine::Routine AmazonS3::Download(std::string filename, S3Callback callback) {
    co_await UntilDatable();
    const Ref<HttpRequest> request = CreateRead("GET", filename);
    co_await request->Exchange();

    if (request->HasError() || request->Bytes().empty()) {
        Debug::LogError("Error sending GET request: " +
                        (request->HasError() ? request->Error() : "received 0b of data"));
        callback(false, {});
    } else {
        Debug::Log(Format("GET request succeeded - received bytes: {0}", request->BytesDownloaded()));
        callback(true, request->Bytes());
    }
    ReportDownload(filename, *request);
}

Engine::Routine AmazonS3::Upload(std::string filename, std::string data, S3Callback callback) {
    for (int attempt = 0; attempt < kUploadAttempts; ++attempt) {
        if (attempt > 0) co_await Engine::WaitSeconds(kUploadRetryDelay);
        co_await UntilDatable();
        const Ref<HttpRequest> request = CreateUpload(filename, data);
        co_await request->Exchange();

        if (Succeeded(*request)) {
            Debug::Log("PUT request succeeded!");
            callback(true, data);
            co_return;
        }
        Debug::LogError(
            Format("Error sending PUT request!  Status code: {0}, Error: {1}", request->Status(), request->Error()));
        callback(false, data);
    }
}

Engine::Routine AmazonS3::TestExistence(std::string filename, HeadCallback callback) {
    co_await UntilDatable();
    const Ref<HttpRequest> request = CreateRead("HEAD", filename);
    request->SetConnectTimeout(kExistenceTimeLimitMs);
    co_await request->Exchange();

    if (SaysFileIsAbsent(*request)) {
        callback(filename, 0);
    } else if (Succeeded(*request)) {
        const int size = Engine::ParseInt(request->GetResponseHeader("Content-Length").value_or("")).value_or(0);
        Debug::Log(Format("HEAD request succeeded for file {0} - result = {1}", filename, size));
        callback(filename, size);
    } else {
        Debug::LogError(request->HasError() ? "Error sending HEAD request!  Error: " + request->Error()
                                            : Format("Error sending HEAD request!  Status code: {0}, Response: {1}",
                                                     request->Status(), request->Text()));
        callback({}, 0);
    }
}

Engine::Routine AmazonS3::List(std::string bucketDir, std::string query, ListCallback callback) {
    co_await UntilDatable();
    const Ref<HttpRequest> request = CreateRead("GET", "", query);
    co_await request->Exchange();

    if (!Succeeded(*request) || request->Text().empty()) {
        Debug::LogError(WhyListingFailed(*request));
        callback(bucketDir, std::nullopt, false);
        co_return;
    }

    Debug::Log(Format("GET request succeeded - received bytes: {0}", request->BytesDownloaded()));
    auto parsing = Engine::Workers::Run([xml = request->Text(), bucketDir] { return ParseListing(xml, bucketDir); });
    co_await Engine::Workers::Finish(parsing);
    const Listing listing = parsing.get();
    callback(bucketDir, listing.fileList, listing.isTruncated);
}

Engine::Wait AmazonS3::UntilDatable() {
    return Engine::WaitUntil([this] { return !ShouldWaitForServerTime(); });
}

Ref<HttpRequest> AmazonS3::CreateRead(const std::string& method, const std::string& filename,
                                      const std::string& query) const {
    const auto request = Engine::Make<HttpRequest>(UrlBase() + filename + query, std::nullopt, method);
    Debug::Log(Format("Sending {0} request to: {1}", method, request->Url()));

    const std::string date = GetAmazonDate();
    const BucketSigner signer{m_accessKeyID, m_secretKey};
    request->AddHeader("User-Agent", kUserAgent);
    request->AddHeader("x-amz-date", date);
    request->AddHeader("Authorization", signer.Version2(method, date, "/" + m_bucket + "/" + filename));
    return request;
}

Ref<HttpRequest> AmazonS3::CreateUpload(const std::string& filename, const std::string& data) const {
    const auto request = Engine::Make<HttpRequest>(UrlBase() + filename, data, "PUT");
    Debug::Log("Sending PUT request to: " + request->Url());

    Engine::HttpHeaders headers;
    headers.Set("X-Amz-Content-SHA256", Engine::ToHex(Engine::Hash(Engine::eHash::SHA256, data)));
    headers.Set("content-length", std::to_string(data.size()));
    headers.Set("x-amz-acl", "public-read");
    if (filename.ends_with(".png")) headers.Set("content-type", "image/png");
    headers.Set("X-Amz-Date", fmt::format("{:%Y%m%dT%H%M%SZ}", UtcCalendar(Now())));

    // The host is signed, but it is the transport that sends it.
    const auto [host, path] = SplitUrl(request->Url());
    Engine::HttpHeaders signedHeaders = headers;
    signedHeaders.Set("Host", host);

    request->AddHeader("User-Agent", kUserAgent);
    request->AddHeader("Authorization", BucketSigner{m_accessKeyID, m_secretKey}.Version4("PUT", path, signedHeaders));
    request->AddHeaders(headers);
    return request;
}

std::string AmazonS3::UrlBase() const {
    return m_urlBase.empty() ? "https://" + m_bucket + "." + m_serviceHost + "/" : m_urlBase;
}

double AmazonS3::Now() const {
    return m_requireServerTime ? SyncedTime::GetCurrentTimeInSeconds() : Engine::Time::UtcNow();
}

}  // namespace KW
