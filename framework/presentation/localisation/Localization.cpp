#include "framework/presentation/localisation/Localization.h"

#include <array>
#include <mutex>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/platform/Preferences.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/presentation/textures/SkinningParams.h"

namespace KW::Frontend::Localization {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSeparator = " = ";

struct State {
    std::string language;
    Engine::Dictionary table;
};

Engine::Global<State> g_state;

struct Encoding {
    std::string_view mark;
    std::size_t unitSize;
    bool bigEndian;
};

// UTF-32 comes first, since its little-endian mark begins with that of UTF-16.
constexpr std::array<Encoding, 5> kEncodings{{{"\xFF\xFE\0\0"sv, 4, false},
                                              {"\0\0\xFE\xFF"sv, 4, true},
                                              {"\xFF\xFE", 2, false},
                                              {"\xFE\xFF", 2, true},
                                              {"\xEF\xBB\xBF", 1, false}}};

char32_t UnitAt(std::string_view bytes, std::size_t offset, const Encoding& encoding) {
    char32_t unit = 0;
    for (std::size_t i = 0; i < encoding.unitSize; ++i)
        unit = unit << 8 |
               static_cast<unsigned char>(bytes[offset + (encoding.bigEndian ? i : encoding.unitSize - 1 - i)]);
    return unit;
}

std::string DecodeWide(std::string_view bytes, const Encoding& encoding) {
    std::string text;
    for (std::size_t offset = 0; offset + encoding.unitSize <= bytes.size(); offset += encoding.unitSize) {
        char32_t code = UnitAt(bytes, offset, encoding);
        const bool mayBePair = encoding.unitSize == 2 && (code & 0xFC00) == 0xD800 && offset + 4 <= bytes.size();
        if (const char32_t low = mayBePair ? UnitAt(bytes, offset + 2, encoding) : 0; (low & 0xFC00) == 0xDC00) {
            code = 0x10000 + ((code & 0x3FF) << 10 | (low & 0x3FF));
            offset += 2;
        }
        const bool isCharacter = code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF);
        Engine::AppendCodePoint(text, isCharacter ? code : U'\uFFFD');
    }
    return text;
}

std::string ToUtf8(std::string_view bytes) {
    for (const Encoding& encoding : kEncodings) {
        if (!bytes.starts_with(encoding.mark)) continue;
        bytes.remove_prefix(encoding.mark.size());
        return encoding.unitSize == 1 ? std::string(bytes) : DecodeWide(bytes, encoding);
    }
    return std::string(bytes);
}

/// Calls `visit` with each piece of `text` between line breaks, "\r" or "\n", that is not empty.
void ForEachLine(std::string_view text, Engine::FunctionRef<void(std::string_view)> visit) {
    const char* const end = text.data() + text.size();
    for (const char* start = text.data(); start < end;) {
        const char* lineEnd = start;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        if (lineEnd > start) visit(std::string_view(start, lineEnd));
        if (lineEnd == end) break;
        start = lineEnd + 1;
    }
}

/// The text with each "\\n" in it written as a line break.
std::string WithLineBreaks(std::string_view text) {
    constexpr std::string_view kEscaped = "\\n";
    std::string result;
    result.reserve(text.size());
    for (std::size_t found = text.find(kEscaped); found != std::string_view::npos; found = text.find(kEscaped)) {
        result.append(text.substr(0, found)).push_back('\n');
        text.remove_prefix(found + kEscaped.size());
    }
    return result.append(text);
}

/// Assets are checked against English, whatever the language and before any is loaded.
struct EnglishTable {
    Engine::Dictionary texts = GetDictionaryFromReader(Engine::Assets::LoadText("Localisation/en").value_or(""));
};

Engine::Global<EnglishTable> g_english;

const Engine::NameValidator g_validator("text key", [](const std::string& key) {
    return Exists(key) || g_english->texts.Has(key);
});

/// The texts of a table. Every start of the game reads the same built-in table again, so the last one read outlasts
/// the restart, by its bytes; each reader gets a copy of its own, since texts are added to the table in use.
Engine::Dictionary ReadTable(std::string_view bytes) {
    static std::mutex guard;
    static std::string keptBytes;
    static Engine::Dictionary kept;
    const std::scoped_lock lock(guard);
    if (kept.IsEmpty() || keptBytes != bytes) {
        kept = GetDictionaryFromReader(bytes);
        keptBytes = bytes;
    }
    return kept.Copy();
}

}  // namespace

const std::string& Language() { return g_state->language; }

Engine::Dictionary Table() { return g_state->table; }

std::string Get(std::string_view key) {
    if (key.empty()) return {};
    const std::string skinnedKey = GetSkinningKey(Engine::Trim(key));
    const Engine::Value* text = g_state->table.Find(skinnedKey);
    if (!text) return skinnedKey;
    return text->IsText() ? text->AsText() : std::string();
}

bool Exists(std::string_view key) { return !key.empty() && g_state->table.Has(key); }

std::string GetSkinningKey(std::string_view key) {
    const Engine::Handle<SkinningParams> skinning = SkinningParams::Instance();
    return skinning ? skinning->GetLocalizationKey(key, SkinningParams::CurrentTime()) : std::string(key);
}

std::string FormatValues(std::string_view key, std::span<const Engine::Value> parameters) {
    return Engine::FormatValues(Get(key), parameters);
}

Engine::Dictionary GetDictionaryFromReader(std::string_view bytes) {
    const std::string text = ToUtf8(bytes);
    Engine::Dictionary texts;
    // A table has thousands of lines, read at every start: each is taken where it lies, and copied only as its texts.
    ForEachLine(text, [&texts](std::string_view line) {
        const std::size_t separator = line.find(kSeparator);
        if (separator == std::string_view::npos) return;
        texts.Set(Engine::Trimmed(line.substr(0, separator)),
                  WithLineBreaks(Engine::Trimmed(line.substr(separator + kSeparator.size()))));
    });
    return texts;
}

void Set(std::string_view languageName, const Engine::Dictionary& dictionary, bool additive) {
    g_state->language = languageName;
    Engine::Preferences::SetString("Language", g_state->language);
    if (additive) {
        for (const auto& [key, text] : dictionary) g_state->table.Set(key, text);
    } else {
        g_state->table = dictionary;
    }
    StringUtils::g_localiseFunc() = &Get;
}

void Set(std::string_view languageName, std::string_view bytes, bool additive) {
    Set(languageName, ReadTable(bytes), additive);
}

}  // namespace KW::Frontend::Localization
