/*
 * Finds, downloads, loads and unloads textures by name. Each name has one catalogue entry with two
 * states: where its file is, and whether its texture is in memory. A search takes the location
 * from UNKNOWN to an answer, looking at the block list, the built-in assets, the cache folder and
 * then the server; a load waits for that answer and fetches the texture from there. Both are
 * routines that run over many frames, so an entry may be blocked or given another texture between
 * two steps, and results are checked against its state before they are kept. Searches wait until
 * `Init` has set the servers and expired old files.
 */
#include "framework/presentation/textures/TextureManager.h"

#include <algorithm>
#include <bit>
#include <future>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/net/Workers.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/render/RasterCache.h"
#include "engine/render/TextureMemory.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/http/HttpEncoder.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/presentation/textures/RawTextureLoader.h"
#include "framework/presentation/textures/TextureUtils.h"

namespace KW::Frontend {
namespace {

using Engine::Ref;
using Engine::Routine;
using enum TextureManager::eLocation;
using enum TextureManager::eLoadState;
using CatalogEntry = TextureManager::TextureCatalogEntry;

constexpr std::string_view kBlockListPreference = "TM_BlockList";
constexpr std::string_view kBuiltInCdnFolder = "CDN/";
// The retries are shared by all addresses of one search, so it waits at most 5 * 3 = 15 seconds
// between requests.
constexpr int kDownloadRetries = 5;
constexpr double kRetryDelaySeconds = 3;
constexpr double kSecondsPerDay = 86400;

Engine::Global<Engine::Event<std::string>> g_textureUnloaded;

const Engine::NameValidator g_validator("texture", &TextureManager::IsKnownName);

// The path has no extension: it is either a picture file of one of these kinds or an XML file
// whose root is `Texture`.
bool IsTextureAsset(const std::string& path) {
    if (Engine::Assets::FindFile(path, {".png", ".jpg", ".svg"})) return true;
    const auto xml = Engine::Assets::LoadXml(path);
    return xml && xml->name == "Texture";
}

// The addresses in the order to try. For `sky` with half resolution on, they are
// `HALF_RES/sky.etc2`, `sky.etc2`, `sky.jpg` and `sky.png`, each put straight after the base,
// which must therefore bring its own closing slash. An empty list makes the search end as MISSING.
std::vector<std::string> DownloadUrls(const std::string& base, const std::string& textureName) {
    if (base.empty() || !TextureCache::IsSafeName(textureName)) return {};
    const std::string escaped = HttpEncoder::UrlEncode(textureName, /*isPath=*/true);
    std::vector<std::string> urls;
    if (DeviceSettings::HalfResCDN()) urls.push_back(base + "HALF_RES/" + escaped + ".etc2");
    for (const std::string_view extension : TextureCache::FileExtensions)
        urls.push_back(base + escaped + std::string(extension));
    return urls;
}

bool Succeeded(const HttpRequest& request) { return !request.HasError() && request.Status() == Engine::HttpStatus::Ok; }

// Chosen by the ending alone, so a path, an address or a bare extension such as `.etc2` will do as
// the name. Null when a picture can't be decoded.
Ref<Engine::Texture> Decode(std::string_view fileName, std::string_view bytes) {
    if (fileName.ends_with(".etc2")) return TextureUtils::LoadRawTexture(bytes);
    if (fileName.ends_with(".pvr")) return TextureUtils::CreateTextureFromPvrData(bytes);
    // A large picture, such as one of the hub's full-screen skins, is read back as an earlier run decoded it.
    const std::optional<Engine::Bitmap> bitmap = Engine::RasterCache::Instance().Decode(bytes);
    return bitmap ? Engine::Texture::FromBitmap(*bitmap) : nullptr;
}

/// A picture decoded with its smaller levels, ready to be a texture.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    // All mip levels in one block, handed as RGBA32 to `Texture::FromRawData`.
    std::string levels;
};

/// The file as `Decode` would make a texture of it, with its mip chain: the work of a load but its upload. Runs on a
/// worker.
std::optional<DecodedPicture> DecodeWithLevels(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = Engine::ReadFile(file);
    const std::optional<Engine::Bitmap> bitmap = bytes ? Engine::RasterCache::Instance().Decode(*bytes) : std::nullopt;
    // An empty result makes `LoadFromCache` treat the file as corrupt, just as a failed `Decode`
    // does.
    if (!bitmap) return std::nullopt;
    std::string levels = Engine::Texture::MipChainOf(*bitmap);
    if (levels.empty()) return std::nullopt;
    return DecodedPicture{bitmap->width, bitmap->height, std::move(levels)};
}

/// A search's result is dropped if the name was blocked or given a texture meanwhile.
void Locate(CatalogEntry& def, TextureManager::eLocation location, std::string uri = {}) {
    if (def.m_location != UNKNOWN) return;
    def.m_location = location;
    def.m_locationUri = std::move(uri);
}

void DropCachedFile(CatalogEntry& def) {
    std::error_code ignored;
    std::filesystem::remove(def.m_locationUri, ignored);
    def.m_decoded = nullptr;
    def.m_location = MISSING;
    // Lets `GetDefinition` search again on the next request, where a plain MISSING would stand.
    // Without it a damaged download would never be fetched anew from the same server unless
    // someone reset it.
    def.m_wasCorrupt = true;
}

// A search still waiting for `Init` counts as busy too.
bool IsEntryBusy(const CatalogEntry& def) { return def.m_loadState == LOADING || def.m_location == UNKNOWN; }

/// An entry whose texture someone else destroyed is reported, and counts as unloaded from then on.
bool HasLoadedTexture(CatalogEntry& def) {
    if (def.m_loadState != LOADED) return false;
    if (!def.m_texture->IsDestroyed()) return true;
    Debug::LogErrorFormat("Missing ref on loaded texture {0}", def.m_textureName);
    def.m_loadState = UNLOADED;
    return false;
}

}  // namespace

// The result of one decoding on a worker. `LoadFromCache` takes it out of the entry before reading
// it, because a future gives its value only once.
struct TextureManager::DecodedAhead {
    std::future<std::optional<DecodedPicture>> picture;
};

ENGINE_REGISTER(TextureManager);

// Also called with null after a failed load, and the reference is then taken all the same.
// `AddRef` ignores a handle that it already has.
void TextureManager::ManagedTexture::OnLoaded(Ref<Engine::Texture> tex) {
    Texture = std::move(tex);
    if (m_isRefCounted && Instance()) Instance()->AddRef(*this);
}

void TextureManager::ManagedTexture::ReleaseRef() {
    if (m_isRefCounted && Instance()) Instance()->ReleaseRef(*this);
}

void TextureManager::Describe(Engine::Type<TextureManager>& type) {
    type.Field("m_defaultExpiryInDays", &TextureManager::m_defaultExpiryInDays)
        .Field("m_folderExpiry", &TextureManager::m_folderExpiry);
}

Engine::Event<std::string>& TextureManager::TextureUnloaded() { return *g_textureUnloaded; }

std::string TextureManager::FindBuiltIn(const std::string& textureName) {
    // Each start of a game asks again for the textures that the last one found, each a look at the disk for each
    // folder and kind of file: the answers hold, as the parsed files do, while the asset folders stay the same.
    static std::uint64_t generation = 0;
    static std::unordered_map<std::string, std::string> found;
    if (const std::uint64_t now = Engine::Assets::XmlGeneration(); generation != now) {
        generation = now;
        found.clear();
    }
    // A new name starts with an empty path, which stays if neither folder has it, so a miss is
    // remembered as well as a hit.
    const auto [entry, isNew] = found.try_emplace(textureName);
    if (!isNew) return entry->second;
    for (const char* folder : {"Textures/", "CDN/Textures/"}) {
        // Lets a name step out of the textures folder: `../UI/logo` becomes `UI/logo` in the first
        // round and `CDN/UI/logo` in the second.
        std::string path = Engine::Replace(folder + textureName, "Textures/../", "");
        if (IsTextureAsset(path)) return entry->second = path;
    }
    return {};
}

bool TextureManager::IsKnownName(const std::string& textureName) {
    return !FindBuiltIn(textureName).empty() || Engine::Assets::Exists("Content/Textures/" + textureName);
}

void TextureManager::Awake() {
    SingletonComponent::Awake();
    // Maps a name to the time at which its block ends, in UTC seconds.
    m_blockedTextures = DictReader(Engine::Preferences::GetString(kBlockListPreference)).GetHashtable();
}

void TextureManager::Start() { m_simulateCdnLoadTime = false; }

void TextureManager::Init(CdnMap cdnMap, const std::vector<std::string>& criticalTextures,
                          const std::vector<TexturePathVersion>& fileVersions, OnTexturesFound callback,
                          float texLoadTimeout) {
    const CdnMap previous = std::exchange(m_cdnMap, std::move(cdnMap));
    m_textureLoadTimeout = texLoadTimeout;
    m_isInitialised = true;
    // Comes before the searches below, and before the waiting ones go on in a later frame, so that
    // none of them finds a file that is about to be deleted.
    TextureCache::Expire(m_folderExpiry, m_defaultExpiryInDays, fileVersions);

    // The built-in settings name no server, and the server's own come later: what was missing from a server that has
    // moved since is looked for again on the new one.
    for (const auto& [name, def] : Catalog(m_catalog)) {
        const auto before = previous.find(def->m_cdnId);
        // A server unknown until now counts as having had an empty address, so its first real
        // address also brings a new search.
        const std::string was = before != previous.end() ? before->second : std::string();
        if (def->m_location == MISSING && BaseUrl(*def) != was) StartSearch(def);
    }

    // `m_isInitialised` must be set by now, or `PrefetchTexture` would put the names back on the
    // list. Emptying the list keeps a second `Init` from asking again.
    for (const std::string& name : std::exchange(m_prefetchTexturesOnInit, {})) PrefetchTexture(name);
    for (const std::string& name : criticalTextures) AddCriticalTexture(name);
    if (!m_criticalTextures.empty())
        StartRoutine(AddCriticalTexturesToCatalog(m_criticalTextures, {}, std::move(callback)));
}

// True means that the texture was in memory and the callback has already run. Otherwise a routine
// does the work and the callback gets a handle whose texture may be null.
bool TextureManager::Load(const std::string& textureName, const std::string& cdnId, bool refCounted,
                          OnTextureLoaded callback) {
    const auto managedTexture = Engine::Make<ManagedTexture>(textureName, refCounted);
    const Entry def = GetDefinition(textureName, cdnId);
    if (!HasLoadedTexture(*def)) {
        StartRoutine(LoadTexture(def, managedTexture, std::move(callback)));
        return false;
    }
    managedTexture->OnLoaded(def->m_texture);
    callback(managedTexture);
    return true;
}

// The name alone is the key: an entry that was found, or is still being searched for, keeps its
// first server whatever `cdnId` says. A MISSING one is searched for again only for another server
// or after a corrupt file, so repeated requests for an absent texture don't reach the server each
// time. Missing on `a`, it is looked for once when `b` is asked for, and a second request for `b`
// changes nothing.
TextureManager::Entry TextureManager::GetDefinition(const std::string& textureName, const std::string& cdnId) {
    const std::string server = cdnId.empty() ? "default" : cdnId;
    const bool isNew = !m_catalog.contains(textureName);
    if (isNew) m_catalog.emplace(textureName, Engine::Make<TextureCatalogEntry>());

    const Entry def = m_catalog.at(textureName);
    if (isNew || (def->m_location == MISSING && (def->m_cdnId != server || def->m_wasCorrupt))) {
        def->m_textureName = textureName;
        def->m_cdnId = server;
        StartSearch(def);
    }
    return def;
}

// Gets the file but makes no texture. Before `Init` a name without a server waits in a list; one
// with a server gets its entry at once, and its search does the waiting.
void TextureManager::PrefetchTexture(const std::string& texture, const std::string& cdnId) {
    if (!m_isInitialised && cdnId.empty()) {
        m_prefetchTexturesOnInit.push_back(texture);
    } else {
        GetDefinition(texture, cdnId);
    }
}

void TextureManager::PrepareTexture(const std::string& texture) {
    const Entry def = GetDefinition(texture);
    // The flag stays on the entry. If the file isn't here yet, the call below does nothing and
    // `FindTexture` makes it again when the search ends.
    def->m_decodeAhead = true;
    StartDecodingAhead(*def);
}

void TextureManager::StartDecodingAhead(TextureCatalogEntry& def) {
    const std::string& file = def.m_locationUri;
    // A game without a screen never draws it, and takes no smaller levels: it decodes it as it loads it.
    if (!def.m_decodeAhead || def.m_decoded || def.m_location != CACHE || def.m_loadState != UNLOADED ||
        !m_cdnTexturesEnabled || !Engine::Graphics::IsStarted() || file.ends_with(".etc2") || file.ends_with(".pvr"))
        return;
    // The worker gets its own copy of the path and never touches the entry, which may change while
    // it decodes.
    def.m_decoded = std::make_shared<DecodedAhead>(
        DecodedAhead{Engine::Workers::Run([file = std::filesystem::path(file)] { return DecodeWithLevels(file); })});
}

void TextureManager::AddCriticalTexture(const std::string& texture) {
    if (std::ranges::count(m_criticalTextures, texture) == 0) m_criticalTextures.push_back(texture);
}

// Asking creates the entry and starts its search, so false may also mean that the search isn't
// over.
bool TextureManager::IsTextureAvailableLocally(const std::string& textureName) {
    const eLocation location = GetDefinition(textureName)->m_location;
    return location == RESOURCES || location == CACHE;
}

bool TextureManager::IsLoaded(const std::string& textureName) const {
    const Entry def = FindEntry(textureName);
    return def && def->m_loadState == LOADED;
}

// Searches again on the same server, which `GetDefinition` wouldn't do for a file that was simply
// absent.
void TextureManager::ResetMissingTexture(const std::string& textureName) {
    const Entry def = FindEntry(textureName);
    if (!def || def->m_location != MISSING) return;
    SetTexture(*def, nullptr);
    StartSearch(def);
}

void TextureManager::UnloadTexture(const std::string& textureName) {
    // One counted handle is enough to keep the texture loaded; the call is then dropped, not put
    // off until the handle is released.
    if (!IsLoaded(textureName) || m_referencedTextures.contains(textureName)) return;
    const Entry def = FindEntry(textureName);
    // A built-in texture is shared with other assets, and goes when the engine unloads the unused ones.
    if (!def->m_isBuiltIn) def->m_texture->Destroy();
    // Cleared before the event, so that a listener that loads the name again gets a new texture
    // and not the destroyed one. The location stays, and the next load needs no search.
    SetTexture(*def, nullptr);
    TextureUnloaded().Raise(textureName);
}

void TextureManager::UnloadAllTextures() {
    // Goes over a copy, since listeners of the unload event may ask for textures and so add
    // entries to the catalogue.
    for (const auto& [name, def] : Catalog(m_catalog)) {
        if (std::ranges::count(m_criticalTextures, name) == 0) UnloadTexture(name);
    }
}

void TextureManager::SetCdnTexturesEnabled(bool enabled) {
    if (std::exchange(m_cdnTexturesEnabled, enabled) == enabled) return;
    Engine::Preferences::SetInt("TM_CdnTexturesEnabled", enabled);
    if (enabled) return;
    for (const auto& [name, def] : Catalog(m_catalog)) {
        // Textures with counted handles stay loaded even so. `LoadTexture` reads the switch
        // itself, which stops later loads from the cache and the web.
        if (def->m_location != RESOURCES) UnloadTexture(name);
    }
}

void TextureManager::BlockTexture(const std::string& textureName, float durationInDays) {
    TextureCache::Remove(textureName);
    // The end of the block is stored, not its length: half a day puts it 43200 seconds from now.
    m_blockedTextures.Set(textureName, Engine::Time::UtcNow() + durationInDays * kSecondsPerDay);
    // Also stops work under way: `Locate` then ignores the search's result, and `FinishLoading`
    // drops the texture of a running load.
    if (const Entry def = FindEntry(textureName)) def->m_location = BLOCKED;
    SaveBlockList();
    UnloadTexture(textureName);
}

void TextureManager::SaveBlockList() const {
    if (!m_blockedTextures.IsEmpty())
        Engine::Preferences::SetString(kBlockListPreference, Engine::Json::Write(m_blockedTextures));
}

bool TextureManager::IsBusy() const {
    return std::ranges::any_of(m_catalog, [](const auto& named) { return IsEntryBusy(*named.second); });
}

std::string TextureManager::GetBusyTextureSummary() const {
    std::string summary;
    for (const auto& [name, def] : m_catalog) {
        if (IsEntryBusy(*def)) summary += Engine::Format("{0}:{1}:{2},", name, def->m_location, def->m_loadState);
    }
    return summary;
}

// The data is decoded before it is saved, so that bytes which make no texture never reach the
// cache. `fileExt` needs its dot, as it is both added to the name and used to choose the decoder.
void TextureManager::AddTexture(const std::string& textureName, std::string_view data, const std::string& fileExt) {
    const auto file = TextureCache::PathOf(textureName, fileExt);
    const TextureRef texture = Decode(fileExt, data);
    if (!file || !texture || !SaveTextureToCache(*file, data)) return;
    const Entry def = GetDefinition(textureName);
    // A built-in texture keeps its place. For other names this also settles a search that is still
    // running, whose answer `Locate` then ignores.
    if (def->m_location != RESOURCES) SetCachedTexture(*def, *file, texture);
}

void TextureManager::AddTexture(const std::string& textureName, const Ref<Engine::Texture>& tex) {
    const auto file = TextureCache::PathOf(textureName, ".png");
    if (!file) return;
    const Engine::Bitmap pixels = tex->Pixels();
    SaveTextureToCache(*file, pixels.EncodePng());
    // The entry gets its own copy of the pixels. `UnloadTexture` destroys what the entry holds,
    // and must not destroy the caller's texture.
    SetCachedTexture(*GetDefinition(textureName), *file, Engine::Texture::FromBitmap(pixels));
    // Raised although the entry is loaded, to tell listeners that a texture they may hold under
    // this name has been replaced.
    TextureUnloaded().Raise(textureName);
}

bool TextureManager::SaveTextureToCache(const std::filesystem::path& cachedFilename, std::string_view data) {
    return TextureCache::Save(cachedFilename, data);
}

std::int64_t TextureManager::GetTotalTexMemory() { return Debug::IsDebugBuild() ? Engine::TextureMemoryInUse() : 0; }

// Null for an unknown name; unlike `GetDefinition` it creates nothing and starts no search.
TextureManager::Entry TextureManager::FindEntry(const std::string& textureName) const {
    const auto place = m_catalog.find(textureName);
    return place != m_catalog.end() ? place->second : nullptr;
}

void TextureManager::AddRef(ManagedTexture& tex) {
    auto& handles = m_referencedTextures[tex.Name];
    if (std::ranges::count(handles, Engine::Handle(&tex)) == 0) handles.emplace_back(&tex);
}

void TextureManager::ReleaseRef(ManagedTexture& tex) {
    auto& handles = m_referencedTextures[tex.Name];
    std::erase(handles, Engine::Handle(&tex));
    // `UnloadTexture` looks only for the name in the map, so an empty list left here would keep
    // the texture loaded for good. Releasing the last handle doesn't itself unload anything.
    if (handles.empty()) m_referencedTextures.erase(tex.Name);
}

void TextureManager::StartSearch(const Entry& def) {
    // Must be set before the routine starts, because `Locate` writes only to an UNKNOWN entry.
    def->m_location = UNKNOWN;
    def->m_locationUri.clear();
    def->m_wasCorrupt = false;
    // Decoded from the file of the last search, which may not be the one found now.
    def->m_decoded = nullptr;
    StartRoutine(FindTexture(def));
}

// Holds the entry by value, which keeps it alive through the waits.
Routine TextureManager::FindTexture(Entry def) {
    while (!m_isInitialised) co_await Engine::NextFrame();
    FindLocally(*def);
    if (def->m_location == UNKNOWN) co_await FindOnServer(def);
    // Takes effect only if no step before it gave an answer. An entry left UNKNOWN would keep
    // `LoadTexture` and the check of critical textures waiting for good.
    Locate(*def, MISSING);
    StartDecodingAhead(*def);
}

void TextureManager::FindLocally(TextureCatalogEntry& def) {
    // The order sets what wins: a block holds for built-in textures too, and a built-in texture
    // hides a cached file of the same name.
    if (IsBlocked(def.m_textureName)) {
        Locate(def, BLOCKED);
    } else if (const std::string path = FindBuiltIn(def.m_textureName); !path.empty()) {
        Locate(def, RESOURCES, path);
        if (m_simulateCdnLoadTime && path.starts_with(kBuiltInCdnFolder)) {
            const float delay = Engine::Random(Engine::Random::NewSeed()).Range(0.5f, 1.0f);
            // `LoadFromResources` holds the texture back until this time, half a second to a
            // second from now, as if it had to be downloaded.
            def.m_debugFutureLoadTime = Engine::Time::RealtimeSinceStartup() + delay;
        }
    } else if (const auto file = TextureCache::Find(def.m_textureName)) {
        Locate(def, CACHE, file->string());
    }
}

bool TextureManager::IsBlocked(const std::string& textureName) {
    const Engine::Value& end = m_blockedTextures.Get(textureName);
    if (end.IsNumber() && end.ToDouble() > Engine::Time::UtcNow()) return true;
    // A block that has ended is removed when it is next looked at, and the list is saved only if
    // there was something to remove.
    if (m_blockedTextures.Remove(textureName)) SaveBlockList();
    return false;
}

Routine TextureManager::FindOnServer(Entry def) {
    const std::vector<std::string> urls = DownloadUrls(BaseUrl(*def), def->m_textureName);
    int retriesLeft = kDownloadRetries;
    // Each pass tries all addresses in turn, and another follows only if a retry was granted
    // during this one. With four addresses that all fail in a retryable way, the first pass uses
    // four retries, the second uses the fifth, and a third runs without any: 12 requests in all.
    for (bool anotherPass = true; std::exchange(anotherPass, false);) {
        for (const std::string& url : urls) {
            const auto request = Engine::Make<HttpRequest>(url);
            co_await request->Exchange();
            // The name may have been blocked or given a texture during the request.
            if (def->m_location != UNKNOWN) co_return;
            if (Succeeded(*request)) {
                co_await CacheDownload(def, url, request->Bytes());
                co_return;
            }
            if (retriesLeft > 0 && HttpUtils::IsRequestRetryable(request->Status())) {
                --retriesLeft;
                anotherPass = true;
                co_await Engine::WaitSeconds(kRetryDelaySeconds);
            }
        }
    }
}

// Address and data are taken by value, since the routine outlives the call that starts it.
Routine TextureManager::CacheDownload(Entry def, std::string url, std::string data) {
    const std::optional<std::filesystem::path> file =
        TextureCache::PathOf(def->m_textureName, url.substr(url.rfind('.')));
    if (!file) {
        Locate(*def, WEB, url);
        co_return;
    }
    const auto job = RawTextureLoader::SaveTexture(*file, std::move(data));
    while (!job->IsFinished) co_await Engine::NextFrame();
    if (job->WasSuccessful) {
        Locate(*def, CACHE, file->string());
    } else {
        // A file that couldn't be saved is still usable: the entry keeps the address, and each
        // load downloads it again.
        Locate(*def, WEB, url);
    }
}

// Empty for an unknown server, which leaves `DownloadUrls` with nothing to try.
std::string TextureManager::BaseUrl(const TextureCatalogEntry& def) const {
    const auto server = m_cdnMap.find(def.m_cdnId);
    return server != m_cdnMap.end() ? server->second : std::string();
}

Routine TextureManager::AddCriticalTexturesToCatalog(std::vector<std::string> textureNames, std::string cdnId,
                                                     OnTexturesFound callback) {
    std::vector<Entry> defs;
    // All searches are started before the first wait, so they run side by side.
    for (const std::string& name : textureNames) defs.push_back(GetDefinition(name, cdnId));
    for (const Entry& def : defs) {
        while (def->m_location == UNKNOWN) co_await Engine::NextFrame();
        if (def->m_location == MISSING) {
            callback(false);
            co_return;
        }
    }
    // Means that each texture has an answer other than MISSING, not that it is loaded; WEB and
    // BLOCKED pass too.
    callback(true);
}

Routine TextureManager::LoadTexture(Entry def, Ref<ManagedTexture> managedTexture, OnTextureLoaded callback) {
    while (def->m_location == UNKNOWN) co_await Engine::NextFrame();
    if (def->m_location == MISSING || def->m_location == BLOCKED) callback(managedTexture);
    while (def->m_loadState == LOADING || def->m_location == UNKNOWN) co_await Engine::NextFrame();

    // If another load of this name ended during the wait, its texture is shared. If that load
    // failed, this one tries again.
    if (!HasLoadedTexture(*def)) {
        // Clears what is left of a texture destroyed elsewhere, and takes its size off the memory
        // total.
        SetTexture(*def, nullptr);
        if (def->m_location == RESOURCES) {
            co_await LoadFromResources(def);
        } else if (def->m_location == CACHE && m_cdnTexturesEnabled) {
            co_await LoadFromCache(def);
        } else if (def->m_location == WEB && m_cdnTexturesEnabled && !BaseUrl(*def).empty()) {
            co_await LoadFromWeb(def);
        }
    }
    // Comes before the callback, so that the callback finds the texture in the handle and a
    // counted one already protects it from unloading. The texture is null if the load failed or
    // wasn't allowed.
    managedTexture->OnLoaded(def->m_texture);
    callback(managedTexture);
}

Routine TextureManager::LoadFromResources(Entry def) {
    // Set before the first wait, so that other loads of the same entry wait for this one and don't
    // start their own.
    def->m_loadState = LOADING;
    while (m_simulateCdnLoadTime && Engine::Time::RealtimeSinceStartup() < def->m_debugFutureLoadTime)
        co_await Engine::NextFrame();

    const TextureRef texture = Engine::Assets::Load<Engine::Texture>(def->m_locationUri);
    // Checks only pictures from the built-in CDN folder, and only reports: 512 x 256 passes, 500 x
    // 256 is logged, and both are used.
    if (texture && def->m_locationUri.starts_with(kBuiltInCdnFolder) &&
        !(std::has_single_bit<unsigned>(texture->Width()) && std::has_single_bit<unsigned>(texture->Height())))
        Debug::LogError("Texture '" + def->m_textureName + "' is not Power-Of-2");
    FinishLoading(*def, texture);
}

Routine TextureManager::LoadFromCache(Entry def) {
    def->m_loadState = LOADING;
    // A copy, since the entry's path may change while this routine waits.
    const std::string file = def->m_locationUri;
    TextureRef texture;
    if (file.ends_with(".etc2")) {
        const auto job = RawTextureLoader::LoadTexture(file);
        const double deadline = Engine::Time::RealtimeSinceStartup() + m_textureLoadTimeout;
        while (job->IsBusy && Engine::Time::RealtimeSinceStartup() < deadline) co_await Engine::NextFrame();
        // After one long frame the file may well be read, and only waiting for its turn on this thread.
        if (job->IsBusy) co_await Engine::NextFrame();
        if (job->IsBusy) {
            Debug::LogErrorFormat("Timeout loading texture from cache: {0}, LoadJobProgress: {1}", file,
                                  static_cast<int>(job->LoadProgress));
            // The file stays and the location remains CACHE, so a later load can try again;
            // slowness is no sign of damage.
            FinishLoading(*def, nullptr);
            co_return;
        }
        texture = job->Texture;
    } else if (const std::shared_ptr<DecodedAhead> decoded = std::exchange(def->m_decoded, nullptr)) {
        // Waiting for what is left of the worker's decoding takes no longer than decoding here would.
        if (std::optional<DecodedPicture> picture = decoded->picture.get())
            texture = Engine::Texture::FromRawData(picture->width, picture->height, Engine::eTextureFormat::RGBA32,
                                                   true, std::move(picture->levels));
    } else if (const auto bytes = Engine::ReadFile(file)) {
        texture = Decode(file, *bytes);
    }
    // Only for a load that still counts: if the name was given a new texture meanwhile, the path
    // now belongs to that one's file. It has to come before `FinishLoading`, which ends the
    // LOADING state tested here.
    if (!texture && def->m_loadState == LOADING && def->m_location == CACHE) DropCachedFile(*def);
    FinishLoading(*def, texture);
}

// Used when the download couldn't be cached. A failure leaves the location at WEB, so the next
// load asks the server again.
Routine TextureManager::LoadFromWeb(Entry def) {
    def->m_loadState = LOADING;
    const auto request = Engine::Make<HttpRequest>(def->m_locationUri);
    co_await request->Exchange();
    FinishLoading(*def, Succeeded(*request) ? Decode(request->Url(), request->Bytes()) : nullptr);
}

// Each load has to end here, with null if it failed: other loads of the entry wait for as long as
// it is LOADING.
void TextureManager::FinishLoading(TextureCatalogEntry& def, TextureRef texture) {
    // The name may have been given another texture, or blocked, while this one was on its way.
    if (def.m_loadState == LOADING) SetTexture(def, def.m_location == BLOCKED ? nullptr : std::move(texture));
}

void TextureManager::SetTexture(TextureCatalogEntry& def, TextureRef texture) {
    // Takes the old size out before adding the new: with a total of 10 MB, 4 of them this entry's,
    // a texture of 6 MB makes 12. Outside debug builds the sizes are 0.
    m_totalMemory -= def.m_realMemSize;
    def.m_realMemSize = texture && Debug::IsDebugBuild() ? Engine::MemorySize(*texture) : 0;
    m_totalMemory += def.m_realMemSize;

    if (texture) def.m_decoded = nullptr;
    def.m_estMemSize = TextureUtils::EstimateMemorySize(texture);
    def.m_loadState = texture ? LOADED : UNLOADED;
    // Remembered apart from the location, because `BlockTexture` changes that before it unloads,
    // and `UnloadTexture` must still know not to destroy a shared asset.
    def.m_isBuiltIn = def.m_location == RESOURCES;
    if (texture && !def.m_isBuiltIn) texture->name = def.m_textureName;
    def.m_texture = std::move(texture);
}

void TextureManager::SetCachedTexture(TextureCatalogEntry& def, const std::filesystem::path& file, TextureRef texture) {
    // The location has to be set first, as `SetTexture` works out from it whether the texture is
    // built in.
    def.m_location = CACHE;
    def.m_locationUri = file.string();
    SetTexture(def, std::move(texture));
}

}  // namespace KW::Frontend
