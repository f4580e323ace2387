#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/core/DictSerialiser.h"

/// Makes a class one of the game's entries. Write it once, in the entry's .cpp file: `KW_REGISTER_PARAMS(ShopParams);`.
#define KW_REGISTER_PARAMS(Class) \
    ENGINE_REGISTER(Class);       \
    static const ::KW::ParamsRegistration g_paramsRegistration##Class(&::Engine::TypeOf<Class>)

namespace KW {

/// One named piece of game data. It is read from an envelope, {"version", "format", "data"}, that is built into the
/// app, cached among the preferences or pushed by the server. Most entries derive from GameParams<T>, below.
class ServerGameParamsEntry : public Engine::Component {
public:
    virtual std::string GetGameDataId() const = 0;
    /// Keys that are absent leave their values as they are.
    virtual void ReadGameData(const Engine::Dictionary& data) = 0;
    virtual Engine::Dictionary WriteGameData() = 0;
    /// Whether the owner takes the entry on. This has nothing to do with the component's own switch, which it hides.
    virtual bool IsEnabled() const { return true; }
    /// For an entry that uses the values of others while it is being read.
    virtual bool IsReadLast() const { return false; }
    /// For an entry that changes nothing of what it is given and keeps none of it uncopied: it is then given the data
    /// that every reader of the same envelope shares, rather than a copy of its own.
    virtual bool ReadsSharedData() const { return false; }

    /// The entry's keys with "segment" and "cohort": what an envelope holds.
    Engine::Dictionary WriteGameData(int segment);
    /// -1 while no valid data is held.
    int GetGameDataVersion() const { return m_version; }
    /// Counts the reads of every entry, so that what is worked out from game data can tell when to work it out again.
    static std::uint64_t Reads();
    int GetSegment() const { return m_segment; }

    /// Reads the cached envelope, unless the built-in one is newer: that then replaces the cache.
    void ReadFromCache(int segment, int resourceVersion);
    void ReadBuiltIn(int segment, bool saveToCache);
    /// A failure is logged and clears the cache; values that were read before it stay.
    void ReadEncryptedGameData(const Engine::Value& envelope, bool saveToCache);
    void ClearCache();

protected:
    static void CountRead();

private:
    std::string CacheKey() const { return "GameData:" + GetGameDataId(); }
    void ReadEnvelope(const Engine::Dictionary& envelope);

    std::string m_cohort;
    int m_version = -1;
    int m_segment = -1;
};

/// An entry with a fixed id, one Serialise routine and one instance in the process:
///
///     class ShopParams : public KW::GameParams<ShopParams> {
///     public:
///         ShopParams() : GameParams("shop") {}
///         void Serialise(KW::DictSerialiser& serialiser) override;
///     };
template <class T>
class GameParams : public ServerGameParamsEntry, public DictSerialiser::SimpleSerializable {
public:
    /// Empty until the entry has woken.
    static Engine::Handle<T> Instance() { return *g_instance; }

    std::string GetGameDataId() const final { return m_gameDataId; }
    void ReadGameData(const Engine::Dictionary& data) override {
        CountRead();
        DictReader reader(data);
        Serialise(reader);
    }
    Engine::Dictionary WriteGameData() override {
        DictWriter writer;
        Serialise(writer);
        return writer.GetHashtable();
    }
    using ServerGameParamsEntry::WriteGameData;

protected:
    void Awake() override { *g_instance = static_cast<T*>(this); }

private:
    explicit GameParams(std::string gameDataId) : m_gameDataId(std::move(gameDataId)) {}
    friend T;

    static inline Engine::Global<Engine::Handle<T>> g_instance;

    std::string m_gameDataId;
};

/// The list behind KW_REGISTER_PARAMS.
struct ParamsRegistration {
    explicit ParamsRegistration(const Engine::TypeInfo& (*type)());

    /// Sorted by name, so that nothing depends on the order of linking.
    static std::vector<const Engine::TypeInfo*> All();
};

}  // namespace KW
