#include "framework/server/ServerGameParamsEntry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/platform/Preferences.h"
#include "framework/core/Debug.h"
#include "framework/core/encoding/Encryption.h"
#include "framework/core/encoding/SubstitutionCipher.h"
#include "framework/server/GameDataAhead.h"
#include "framework/server/ServerGameParams.h"

namespace KW {

namespace Preferences = Engine::Preferences;

namespace {

std::atomic<std::uint64_t> g_reads = 0;

enum eFormat { Packed, PackedAndScrambled };

std::vector<const Engine::TypeInfo& (*)()>& RegisteredTypes() {
    static std::vector<const Engine::TypeInfo& (*)()> types;
    return types;
}

Engine::Value ParseOrThrow(std::string_view json) {
    std::string error;
    std::optional<Engine::Value> parsed = Engine::Json::Parse(json, &error);
    if (!parsed) throw std::runtime_error(error);
    return std::move(*parsed);
}

std::string Decode(const std::string& data, int format) {
    if (format == Packed) return Encryption::Decompress(data);
    if (format == PackedAndScrambled) return Encryption::Decompress(SubstitutionCipher::Decrypt(data));
    Debug::LogError("Unknown params encryption format: " + std::to_string(format));
    return {};
}

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};

/// What an envelope's data reads as. Every start of the game reads the same built-in envelopes again, and decoding and
/// parsing them is most of what that costs, so the trees outlast the restart, by format and text: other data is other
/// text, read anew. A tree may be decoded ahead on a worker; a reader that comes while that is under way waits for it
/// rather than decoding the same text again.
class DecodedTrees {
public:
    /// Never destroyed: a decoding job on a worker may still be running while the program exits.
    static DecodedTrees& Instance() {
        static DecodedTrees* const trees = new DecodedTrees;
        return *trees;
    }

    /// Each reader gets a copy of its own, since an entry may keep and change what it reads, unless it is one that does
    /// neither. Throws what decoding or parsing threw; a failure is not kept.
    Engine::Dictionary Get(const std::string& data, int format, bool isShared) {
        if (format != Packed && format != PackedAndScrambled) return ParseOrThrow(Decode(data, format)).AsDictionary();
        // The future is held while the tree is copied: a decoding on another thread may drop the kept trees meanwhile.
        const Tree found = Find(data, format);
        const Engine::Dictionary& tree = found.get();
        return isShared ? tree : Engine::Value(tree).DeepCopy().AsDictionary();
    }

    /// Decodes each text, unless its tree is made or being made, so that its first reader finds the tree. Any thread.
    void Prepare(const std::vector<std::string>& texts) {
        for (const std::string& data : texts) {
            try {
                Find(data, Packed).get();
            } catch (const std::exception&) {
                // Its reader meets the failure again, and reports it.
            }
        }
    }

private:
    using Tree = std::shared_future<Engine::Dictionary>;
    using Kept = std::unordered_map<std::string, Tree, TextHash, std::equal_to<>>;
    static constexpr size_t kMostKept = 256;

    /// The tree, decoded here when nobody has begun it.
    Tree Find(const std::string& data, int format) {
        std::promise<Engine::Dictionary> decoding;
        Tree tree;
        {
            const std::scoped_lock lock(m_guard);
            Kept& kept = m_keptByFormat[format];
            if (const auto found = kept.find(std::string_view(data)); found != kept.end()) return found->second;
            if (kept.size() >= kMostKept) kept.clear();
            tree = decoding.get_future().share();
            kept.emplace(data, tree);
        }
        try {
            decoding.set_value(ParseOrThrow(Decode(data, format)).AsDictionary());
        } catch (...) {
            decoding.set_exception(std::current_exception());
            const std::scoped_lock lock(m_guard);
            m_keptByFormat[format].erase(data);
        }
        return tree;
    }

    std::mutex m_guard;
    std::array<Kept, 2> m_keptByFormat;
};

/// The envelopes of a built-in file, one for each segment, and the text that the cache is given for each. Every start
/// of the game reads the same files again, so they outlast the restart, kept by the file's text: other text is read
/// anew. Nothing changes an envelope once it is read, so every reader shares them.
struct BuiltInEnvelopes {
    Engine::List bySegment;
    std::vector<std::string> cacheTexts;
};

std::shared_ptr<const BuiltInEnvelopes> BuiltInEnvelopesOf(const std::string& text) {
    constexpr size_t kMostKept = 256;
    using Kept = std::unordered_map<std::string, std::shared_ptr<const BuiltInEnvelopes>, TextHash, std::equal_to<>>;
    static std::mutex guard;
    static Kept kept;
    {
        const std::scoped_lock lock(guard);
        if (const auto found = kept.find(std::string_view(text)); found != kept.end()) return found->second;
    }
    auto envelopes = std::make_shared<BuiltInEnvelopes>();
    envelopes->bySegment = ParseOrThrow(text).AsList();
    if (envelopes->bySegment.IsEmpty()) throw std::runtime_error("There are no segments");
    for (const Engine::Value& envelope : envelopes->bySegment)
        envelopes->cacheTexts.push_back(Engine::Json::Write(envelope));
    const std::scoped_lock lock(guard);
    if (kept.size() >= kMostKept) kept.clear();
    kept.emplace(text, envelopes);
    return envelopes;
}

std::string CacheKeyOf(const std::string& id) { return "GameData:" + id; }

/// A cache too damaged to tell its version counts as none, so that the built-in data takes its place.
int VersionOf(const Engine::Value& envelope) {
    try {
        return envelope.AsDictionary().Get("version").ToInt();
    } catch (const Engine::ConversionError&) {
        return -1;
    }
}

}  // namespace

ParamsRegistration::ParamsRegistration(const Engine::TypeInfo& (*type)()) { RegisteredTypes().push_back(type); }

std::vector<const Engine::TypeInfo*> ParamsRegistration::All() {
    std::vector<const Engine::TypeInfo*> types;
    for (const auto type : RegisteredTypes()) types.push_back(&type());
    std::ranges::sort(types, {}, &Engine::TypeInfo::name);
    return types;
}

Engine::Dictionary ServerGameParamsEntry::WriteGameData(int segment) {
    const Engine::Dictionary data = WriteGameData();
    data.Set("segment", segment);
    data.Set("cohort", m_cohort);
    return data;
}

std::uint64_t ServerGameParamsEntry::Reads() { return g_reads.load(std::memory_order_relaxed); }

void ServerGameParamsEntry::CountRead() { g_reads.fetch_add(1, std::memory_order_relaxed); }

void ServerGameParamsEntry::ReadFromCache(int segment, int resourceVersion) {
    const Engine::Value cached = Engine::Json::Parse(Preferences::GetString(CacheKey())).value_or(Engine::Value());
    const int cacheVersion = cached.IsNull() ? -1 : VersionOf(cached);

    if (cacheVersion >= 1 && cacheVersion >= resourceVersion) {
        ReadEncryptedGameData(cached, false);
        if (m_version != -1) return;
    }
    if (resourceVersion >= 1) ReadBuiltIn(segment, true);
}

void ServerGameParamsEntry::ReadBuiltIn(int segment, bool saveToCache) {
    const std::string id = GetGameDataId();
    const std::optional<std::string> text = Engine::Assets::LoadText("Params/" + id);
    if (!text) {
        Debug::LogError("Missing params in resources " + id);
        return;
    }
    try {
        const std::shared_ptr<const BuiltInEnvelopes> envelopes = BuiltInEnvelopesOf(*text);
        const int chosen = segment % envelopes->bySegment.Count();
        const Engine::Value& envelope = envelopes->bySegment.At(chosen);
        // Written first, as a pushed envelope is: a read that fails clears it again.
        if (saveToCache) Preferences::SetString(CacheKey(), envelopes->cacheTexts[chosen]);
        ReadEncryptedGameData(envelope, false);
    } catch (const std::exception& error) {
        Debug::LogError("Error reading $" + id + " " + error.what());
    }
}

void ServerGameParamsEntry::ReadEncryptedGameData(const Engine::Value& envelope, bool saveToCache) {
    try {
        if (saveToCache) Preferences::SetString(CacheKey(), Engine::Json::Write(envelope));
        ReadEnvelope(envelope.AsDictionary());
    } catch (const std::exception& error) {
        Debug::LogError("Exception reading game data " + GetGameDataId() + " - " + error.what());
        ClearCache();
    }
}

void ServerGameParamsEntry::ClearCache() {
    Preferences::DeleteKey(CacheKey());
    m_version = -1;
}

void ServerGameParamsEntry::ReadEnvelope(const Engine::Dictionary& envelope) {
    const Engine::Dictionary data =
        DecodedTrees::Instance().Get(envelope.At("data").AsText(), envelope.Get("format").ToInt(), ReadsSharedData());
    ReadGameData(data);

    m_segment = data.At("segment").ToInt();
    m_version = envelope.At("version").ToInt();
    const Engine::Value& cohort = data.At("cohort");
    m_cohort = cohort.IsText() ? cohort.AsText() : std::string();
    if (const auto owner = ServerGameParams::Instance()) owner->SetCohort(GetGameDataId(), m_cohort);
}

namespace GameDataAhead {

std::optional<std::string> StartUpData(const std::string& id, int segment, int resourceVersion) {
    try {
        const Engine::Value cached =
            Engine::Json::Parse(Preferences::GetString(CacheKeyOf(id))).value_or(Engine::Value());
        const int cacheVersion = cached.IsNull() ? -1 : VersionOf(cached);
        Engine::Value envelope;
        if (cacheVersion >= 1 && cacheVersion >= resourceVersion) {
            envelope = cached;
        } else if (resourceVersion >= 1) {
            const std::optional<std::string> text = Engine::Assets::LoadText("Params/" + id);
            if (!text) return std::nullopt;
            const std::shared_ptr<const BuiltInEnvelopes> envelopes = BuiltInEnvelopesOf(*text);
            envelope = envelopes->bySegment.At(segment % envelopes->bySegment.Count());
        } else {
            return std::nullopt;
        }
        // A scrambled envelope needs the cipher's component, which may not be there yet.
        const Engine::Dictionary& fields = envelope.AsDictionary();
        if (fields.Get("format").ToInt() != Packed) return std::nullopt;
        return fields.At("data").AsText();
    } catch (const std::exception&) {
        // The read itself meets the failure, and reports it.
        return std::nullopt;
    }
}

void Prepare(const std::vector<std::string>& texts) { DecodedTrees::Instance().Prepare(texts); }

}  // namespace GameDataAhead

}  // namespace KW
