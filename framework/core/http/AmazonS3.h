#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"

namespace KW {

class HttpRequest;

/// Reads, writes, tests and lists the files of one storage bucket. Failures are logged and told to the callback.
class AmazonS3 : public Engine::Component {
public:
    /// Takes whether it succeeded, and the file's bytes.
    using S3Callback = Engine::Callback<bool, std::string>;
    /// Takes the file's name (empty when the test itself failed) and its size (0 when there is no such file).
    using HeadCallback = Engine::Callback<std::string, int>;
    /// Takes the folder, its files (none when the listing failed), and whether there are more.
    using ListCallback = Engine::Callback<std::string, std::optional<std::vector<std::string>>, bool>;

    static void Describe(Engine::Type<AmazonS3>& type);

    void GetFile(const std::string& filename, S3Callback callback);
    /// Makes up to three attempts, five seconds apart, and tells the callback of each.
    void PutFile(const std::string& filename, std::string data, S3Callback callback);
    void HeadFile(const std::string& filename, HeadCallback callback);
    /// A `maxHits` outside 1 to 1000 leaves the limit to the service. The listing begins after `startKey`.
    void ListFiles(std::string bucketDir, ListCallback callback, int maxHits = 0, const std::string& startKey = {});

    bool ShouldWaitForServerTime() const;
    /// Now, as an HTTP date.
    std::string GetAmazonDate() const;

    std::string m_bucket;
    std::string m_serviceHost;
    std::string m_urlBase;  ///< Ends with "/". When empty, it is made from the bucket and the service's host.
    std::string m_accessKeyID;
    std::string m_secretKey;
    bool m_requireServerTime = true;  ///< Requests wait for the synced clock, and are dated by it.

private:
    Engine::Routine Download(std::string filename, S3Callback callback);
    Engine::Routine Upload(std::string filename, std::string data, S3Callback callback);
    Engine::Routine TestExistence(std::string filename, HeadCallback callback);
    Engine::Routine List(std::string bucketDir, std::string query, ListCallback callback);
    Engine::Wait UntilDatable();

    Engine::Ref<HttpRequest> CreateRead(const std::string& method, const std::string& filename,
                                        const std::string& query = {}) const;
    Engine::Ref<HttpRequest> CreateUpload(const std::string& filename, const std::string& data) const;
    std::string UrlBase() const;
    double Now() const;
};

}  // namespace KW
