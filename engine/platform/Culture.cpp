/*
 * Formats, parses, compares and changes the case of text by the conventions of one language and
 * region, using ICU. A Culture is a handle on shared Rules, which build a collator, parser or date
 * format at first use and keep it, so copies of a Culture profit from each other's work. The const
 * methods fill and alter those Rules without a lock, which ties them to one thread. Formatted
 * numbers and dates leave through ForDisplay, which replaces a space that fonts often lack.
 */
#include "engine/platform/Culture.h"

#include <unicode/coll.h>
#include <unicode/dtptngen.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <stdexcept>

#include "engine/core/Global.h"
#include "engine/platform/IcuText.h"

namespace Engine {
namespace {

struct CultureState {
    std::optional<Culture> current;
    /// Loading a culture's rules takes milliseconds, and callers look one up for every label.
    std::map<std::string, std::optional<Culture>, std::less<>> byName;
};

Global<CultureState> g_cultures;

/// Throws when an ICU call that was given it has failed, which only missing data or memory can cause.
void Check(UErrorCode status) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string("Culture data failed: ") + u_errorName(status));
}

// A language tag can be well formed and still name no known culture, so Find asks here too. The
// script is not compared: "zh-CN" matches zh_Hans_CN by its language and country.
bool IsAvailable(const icu::Locale& locale) {
    std::int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    // Some cultures are listed only with their script, as zh_Hans_CN is.
    return std::ranges::any_of(std::span(available, static_cast<std::size_t>(count)), [&](const icu::Locale& known) {
        return std::string_view(known.getLanguage()) == locale.getLanguage() &&
               std::string_view(known.getCountry()) == locale.getCountry();
    });
}

/// ICU sets "PM" and French thousands off with a narrow no-break space, which few fonts have.
std::string ForDisplay(icu::UnicodeString text) { return FromIcu(text.findAndReplace(u"\u202F", u" ")); }

std::string Format(const icu::number::LocalizedNumberFormatter& formatter, double value) {
    // One status serves both calls, since ICU functions do nothing once it holds a failure; a
    // single check at the end is enough.
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    Check(status);
    return ForDisplay(text);
}

}  // namespace

/// Each part is loaded when it is first needed.
struct Culture::Rules {
    explicit Rules(const icu::Locale& locale) : locale(locale) {}

    const icu::Collator& Collator() {
        UErrorCode status = U_ZERO_ERROR;
        if (!collator) collator.reset(icu::Collator::createInstance(locale, status));
        // Also runs when the collator already exists, and then passes, as the status is still
        // zero. After a failed creation it throws before the null pointer is used.
        Check(status);
        return *collator;
    }

    const icu::NumberFormat& NumberParser() {
        UErrorCode status = U_ZERO_ERROR;
        if (!numberParser) numberParser.reset(icu::NumberFormat::createInstance(locale, status));
        Check(status);
        numberParser->setLenient(true);
        return *numberParser;
    }

    /// The culture's own order and punctuation for the fields that `skeleton` lists.
    std::string BestPattern(std::string_view skeleton) {
        UErrorCode status = U_ZERO_ERROR;
        if (!patterns) patterns.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
        Check(status);
        return FromIcu(patterns->getBestPattern(ToIcu(skeleton), status));
    }

    icu::SimpleDateFormat& DateFormat(std::string_view pattern) {
        UErrorCode status = U_ZERO_ERROR;
        // The key is the pattern alone. The time zone is not part of it, so FormatDate must set
        // the zone at each use.
        auto& format = dateFormats[std::string(pattern)];
        if (!format) format = std::make_unique<icu::SimpleDateFormat>(ToIcu(pattern), locale, status);
        Check(status);
        return *format;
    }

    icu::Locale locale;
    std::unique_ptr<icu::Collator> collator;
    std::unique_ptr<icu::NumberFormat> numberParser;
    std::unique_ptr<icu::DateTimePatternGenerator> patterns;
    std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> dateFormats;
};

Culture Culture::Current() {
    auto& current = g_cultures->current;
    if (!current) current = Culture(std::make_shared<Rules>(icu::Locale::getUS()));
    return *current;
}

// Copies that callers took from Current earlier keep their old rules.
void Culture::SetCurrent(const Culture& culture) { g_cultures->current = culture; }

Culture Culture::OfSystem() {
    // Dropping the variant turns the "C" locale, which sorts by byte, into plain en_US.
    const icu::Locale& system = icu::Locale::getDefault();
    return Culture(std::make_shared<Rules>(icu::Locale(system.getLanguage(), system.getCountry())));
}

std::optional<Culture> Culture::Find(std::string_view name) {
    auto& byName = g_cultures->byName;
    if (const auto known = byName.find(name); known != byName.end()) return known->second;

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(name, status);
    std::optional<Culture> culture;
    if (U_SUCCESS(status) && IsAvailable(locale)) culture = Culture(std::make_shared<Rules>(locale));
    // Failures are remembered as well, so an unknown name costs one search. The key is the name as
    // written: "en-US" and "en-us" get separate entries, each with its own Rules.
    byName.emplace(name, culture);
    return culture;
}

std::string Culture::Name() const {
    UErrorCode status = U_ZERO_ERROR;
    // The form with hyphens, such as "en-US", which Find takes back.
    return m_rules->locale.toLanguageTag<std::string>(status);
}

int Culture::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    // Works on the UTF-8 bytes directly, which spares a conversion of both texts for every
    // comparison in a sort.
    return m_rules->Collator().compareUTF8(a, b, status);
}

// The locale matters, as Turkish turns "i" into a dotted capital, and the length may change: "ß"
// becomes "SS".
std::string Culture::ToUpper(std::string_view text) const { return FromIcu(ToIcu(text).toUpper(m_rules->locale)); }

std::string Culture::ToLower(std::string_view text) const { return FromIcu(ToIcu(text).toLower(m_rules->locale)); }

std::string Culture::FormatNumber(double value, int decimals) const {
    return Format(icu::number::NumberFormatter::withLocale(m_rules->locale)
                      .precision(icu::number::Precision::fixedFraction(decimals))
                      .roundingMode(UNUM_ROUND_HALFUP),
                  value);
}

// For 1234.5, "1234.5" in en-US and "1234,5" in de-DE.
std::string Culture::FormatPlainNumber(double value) const {
    return Format(icu::number::NumberFormatter::withLocale(m_rules->locale)
                      .precision(icu::number::Precision::unlimited())
                      .grouping(UNUM_GROUPING_OFF),
                  value);
}

std::optional<double> Culture::ParseNumber(std::string_view text) const {
    const icu::UnicodeString input = ToIcu(text).trim();
    icu::Formattable number;
    icu::ParsePosition position;
    m_rules->NumberParser().parse(input, number, position);
    // The parser is content with a number at the start, so the position must have reached the end:
    // "12abc" stops at 2 of 5. Empty input needs its own test, because there the position 0 equals
    // the length.
    if (input.isEmpty() || position.getIndex() != input.length()) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    const double value = number.getDouble(status);
    // ICU also reads the infinity sign as a number, which callers do not get.
    return U_SUCCESS(status) && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::string Culture::FormatDate(double unixSeconds, std::string_view pattern, eTimeZone zone) const {
    icu::SimpleDateFormat& format = m_rules->DateFormat(pattern);
    if (zone == eTimeZone::Utc) {
        // The GMT zone belongs to ICU, so the format copies it; the default zone below is a new
        // object, which the format takes over and deletes.
        format.setTimeZone(*icu::TimeZone::getGMT());
    } else {
        format.adoptTimeZone(icu::TimeZone::createDefault());
    }
    icu::UnicodeString text;
    // ICU counts dates in milliseconds since 1970, so 1.5 seconds becomes 1500.
    return ForDisplay(format.format(unixSeconds * 1000.0, text));
}

std::string Culture::ShortDate(double unixSeconds, eTimeZone zone) const {
    // The skeleton only lists year, month and day. Their order comes from the culture, and the
    // pattern found is then the key of the cached format.
    return FormatDate(unixSeconds, m_rules->BestPattern("yMd"), zone);
}

std::string Culture::ShortTime(double unixSeconds, eTimeZone zone) const {
    // "j" stands for the hour in the culture's own cycle, so en-US gets 12 hours with AM or PM and
    // de-DE gets 24.
    return FormatDate(unixSeconds, m_rules->BestPattern("jm"), zone);
}

}  // namespace Engine
