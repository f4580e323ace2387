#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "engine/render/Texture.h"
#include "framework/core/SingletonComponent.h"
#include "framework/presentation/textures/TextureCache.h"

namespace KW::Frontend {

/// Finds textures by name: among the built-in assets ("Textures/NAME", or anywhere with "../Art/NAME"), in the cache,
/// or on a content server. Nothing is found before Init. An empty cdn id means "default".
class TextureManager : public SingletonComponent<TextureManager> {
public:
    ENGINE_ENUM(eLocation, UNKNOWN, RESOURCES, CACHE, WEB, MISSING, BLOCKED);
    ENGINE_ENUM(eLoadState, UNLOADED, LOADING, LOADED);

    using FolderExpiry = TextureCache::FolderExpiry;
    using TexturePathVersion = TextureCache::TexturePathVersion;

    /// What a request is answered with. A ref-counted one keeps its texture from being unloaded, until it is released
    /// or its last Ref is dropped.
    class ManagedTexture : public Engine::Object {
    public:
        ManagedTexture(std::string name, bool refCounted) : Name(std::move(name)), m_isRefCounted(refCounted) {}

        void OnLoaded(Engine::Ref<Engine::Texture> tex);
        void ReleaseRef();

        const std::string Name;
        Engine::Ref<Engine::Texture> Texture;  ///< Empty when it could not be found or loaded.

    private:
        void OnDestroy() override { ReleaseRef(); }

        bool m_isRefCounted;
    };

    /// Pixels decoded on a worker thread, ahead of their load.
    struct DecodedAhead;

    struct TextureCatalogEntry : Engine::Object {
        eLocation m_location = eLocation::UNKNOWN;
        eLoadState m_loadState = eLoadState::UNLOADED;
        Engine::Ref<Engine::Texture> m_texture;
        std::string m_textureName;
        bool m_isBuiltIn = false;        ///< Whether the loaded texture is a shared asset.
        std::int64_t m_realMemSize = 0;  ///< Bytes; measured in debug builds only.
        int m_estMemSize = 0;
        std::string m_cdnId;
        std::string m_locationUri;  ///< An asset's path, a file or a URL.
        double m_debugFutureLoadTime = 0;
        bool m_wasCorrupt = false;   ///< Its file was dropped, so the next request looks for it again.
        bool m_decodeAhead = false;  ///< Its file is decoded on a worker as soon as it is found.
        std::shared_ptr<DecodedAhead> m_decoded;
    };

    using OnTextureLoaded = Engine::Callback<Engine::Ref<ManagedTexture>>;
    using OnTexturesFound = Engine::Callback<bool>;
    /// Base URLs, each with its final "/", by cdn id. An id that has none has no server.
    using CdnMap = std::map<std::string, std::string>;

    static void Describe(Engine::Type<TextureManager>& type);
    /// Raised with the name of a texture that was unloaded or replaced.
    static Engine::Event<std::string>& TextureUnloaded();
    /// The path of the built-in asset of that name; empty when there is none.
    static std::string FindBuiltIn(const std::string& textureName);
    /// Whether an asset may name it: it is built in, or among those for the content server, in "Content/Textures/".
    static bool IsKnownName(const std::string& textureName);

    /// Expires cached files and starts the searches that waited. `callback` hears whether every critical texture was
    /// found, unless there are none. May be repeated.
    void Init(CdnMap cdnMap, const std::vector<std::string>& criticalTextures = {},
              const std::vector<TexturePathVersion>& fileVersions = {}, OnTexturesFound callback = {},
              float texLoadTimeout = 10);

    /// Returns whether it was loaded already. The callback may come before the return, and comes twice for a missing or
    /// blocked name.
    bool Load(const std::string& textureName, const std::string& cdnId, bool refCounted, OnTextureLoaded callback);
    /// Starts the search for a name that is new, or that is missing from another server.
    Engine::Ref<TextureCatalogEntry> GetDefinition(const std::string& textureName, const std::string& cdnId = {});
    /// Downloads without loading.
    void PrefetchTexture(const std::string& texture, const std::string& cdnId = {});
    /// Downloads, and decodes a downloaded picture on a worker thread as soon as its file is there, so that a load
    /// soon after has little left to do. For what the next screens show: the pixels are kept until it is loaded.
    void PrepareTexture(const std::string& texture);
    /// A critical texture is spared by UnloadAllTextures.
    void AddCriticalTexture(const std::string& texture);
    /// Starts the download of one that is not.
    bool IsTextureAvailableLocally(const std::string& textureName);
    bool IsLoaded(const std::string& textureName) const;
    void ResetMissingTexture(const std::string& textureName);

    /// Does nothing while a ref-counted handle to it lives.
    void UnloadTexture(const std::string& textureName);
    void UnloadAllTextures();

    /// Whether cached and downloaded textures are loaded.
    bool CdnTexturesEnabled() const { return m_cdnTexturesEnabled; }
    void SetCdnTexturesEnabled(bool enabled);

    /// Deletes the cached file, and refuses the name for that long, in later runs too.
    void BlockTexture(const std::string& textureName, float durationInDays);
    void SaveBlockList() const;

    /// Whether any texture is being looked for or loaded.
    bool IsBusy() const;
    std::string GetBusyTextureSummary() const;

    /// Caches and loads the bytes of a PNG or JPEG file under a name.
    void AddTexture(const std::string& textureName, std::string_view data, const std::string& fileExt);
    /// The same with a copy of a readable texture.
    void AddTexture(const std::string& textureName, const Engine::Ref<Engine::Texture>& tex);
    static bool SaveTextureToCache(const std::filesystem::path& cachedFilename, std::string_view data);

    // Bytes, in debug builds; otherwise 0.
    std::int64_t GetManagedTexMemory() const { return m_totalMemory; }
    static std::int64_t GetTotalTexMemory();

    bool m_simulateCdnLoadTime = true;  ///< Delays the built-in "CDN/" textures. Cleared when the component starts.
    /// Set by the offline card tool, which also switches the content server's textures off; nothing reads it.
    bool m_onlyUseResourceFiles = false;

private:
    using Entry = Engine::Ref<TextureCatalogEntry>;
    using Catalog = tsl::ordered_map<std::string, Entry>;
    using TextureRef = Engine::Ref<Engine::Texture>;

    void Awake() override;
    void Start() override;

    Entry FindEntry(const std::string& textureName) const;
    void AddRef(ManagedTexture& tex);
    void ReleaseRef(ManagedTexture& tex);

    void StartSearch(const Entry& def);
    Engine::Routine FindTexture(Entry def);
    void FindLocally(TextureCatalogEntry& def);
    bool IsBlocked(const std::string& textureName);
    Engine::Routine FindOnServer(Entry def);
    Engine::Routine CacheDownload(Entry def, std::string url, std::string data);
    std::string BaseUrl(const TextureCatalogEntry& def) const;
    Engine::Routine AddCriticalTexturesToCatalog(std::vector<std::string> textureNames, std::string cdnId,
                                                 OnTexturesFound callback);

    Engine::Routine LoadTexture(Entry def, Engine::Ref<ManagedTexture> managedTexture, OnTextureLoaded callback);
    Engine::Routine LoadFromResources(Entry def);
    Engine::Routine LoadFromCache(Entry def);
    void StartDecodingAhead(TextureCatalogEntry& def);
    Engine::Routine LoadFromWeb(Entry def);
    void FinishLoading(TextureCatalogEntry& def, TextureRef texture);
    void SetTexture(TextureCatalogEntry& def, TextureRef texture);
    void SetCachedTexture(TextureCatalogEntry& def, const std::filesystem::path& file, TextureRef texture);

    float m_defaultExpiryInDays = 7;
    std::vector<FolderExpiry> m_folderExpiry;  ///< The first that matches holds.
    Catalog m_catalog;
    Engine::Dictionary m_blockedTextures;  ///< When each block ends, in seconds since 1970.
    CdnMap m_cdnMap;
    std::map<std::string, std::vector<Engine::Handle<ManagedTexture>>> m_referencedTextures;
    std::int64_t m_totalMemory = 0;
    std::vector<std::string> m_criticalTextures;
    std::vector<std::string> m_prefetchTexturesOnInit;
    bool m_isInitialised = false;
    float m_textureLoadTimeout = 10;  ///< Seconds.
    bool m_cdnTexturesEnabled = true;
};

}  // namespace KW::Frontend
