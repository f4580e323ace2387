#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Value.h"

namespace Brim {

class PackData;

/// Packs fetched by their definition, each good for a minute.
class RequestedPackCache : public Engine::Object {
public:
    void FetchPack(const std::string& defId);
    /// In date or not.
    bool HasPack(const std::string& defId) const { return m_dataCache.contains(defId); }
    /// Drops an entry that it finds out of date.
    bool TryGetInDatePack(const std::string& defId, Engine::Ref<PackData>& pack);
    void Expire(const std::string& defId) { m_dataCache.erase(defId); }

private:
    struct PackDataCache {
        Engine::Ref<PackData> m_packData;
        double Timestamp = 0;  ///< When it goes out of date.
    };

    void Store(const std::string& defId, const Engine::Dictionary& reply);

    std::unordered_map<std::string, PackDataCache> m_dataCache;
};

}  // namespace Brim
