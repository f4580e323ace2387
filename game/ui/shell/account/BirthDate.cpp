/*
 * Turns typed text into a date of birth, part by part, and works out ages from it. Each setter
 * limits its own part and then runs Clamp over the whole, so a later entry can still pull an
 * earlier one back: day 31 becomes 30 once month 4 and a year are there. Ages are counted against
 * the device's local calendar date.
 */
#include "game/ui/shell/account/BirthDate.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"

namespace Brim {

namespace {

constexpr int kFirstYear = 1900;

int ParseOrZero(const std::string& text) {
    const std::string trimmed = Engine::Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole trimmed text has to be one number that fits an int: "12a", blanks and an overflow
    // give 0.
    return error == std::errc() && end == trimmed.data() + trimmed.size() ? value : 0;
}

int DaysIn(int month, int year) {
    using namespace std::chrono;
    // Leap years are counted: February 2024 gives 29, February 2023 gives 28.
    return static_cast<int>(static_cast<unsigned>((std::chrono::year(year) / std::chrono::month(month) / last).day()));
}

}  // namespace

BirthDate::Today BirthDate::Now() {
    const auto seconds = static_cast<std::time_t>(Engine::Time::UtcNow());
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts months from 0 and years from 1900.
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void BirthDate::SetDay(const std::string& text) {
    if (text.empty()) return;
    // The clamp lifts 0 to 1, so unreadable text enters day 1 and does not clear the day.
    day = std::clamp(ParseOrZero(text), 1, 31);
    Clamp();
}

void BirthDate::SetMonth(const std::string& text) {
    if (text.empty()) return;
    month = std::clamp(ParseOrZero(text), 1, 12);
    Clamp();
}

void BirthDate::SetYear(const std::string& text) {
    if (text.empty()) return;
    // Not clamped here, so unreadable text leaves 0 and makes the date incomplete again.
    year = ParseOrZero(text);
    Clamp();
}

void BirthDate::Clamp() {
    // The year and month have to be settled before the day, since the month's length depends on
    // both. Until a year is entered, 31 February can stand.
    if (year == 0) return;
    year = std::clamp(year, kFirstYear, Now().year);
    if (month == 0) return;
    month = std::clamp(month, 1, 12);
    if (day == 0) return;
    day = std::clamp(day, 1, DaysIn(month, year));
}

std::string BirthDate::ToIsoText() const { return Engine::Format("{0:D4}-{1:D2}-{2:D2}", year, month, day); }

bool BirthDate::IsMinAge(int day, int month, int year, int minAge) {
    const Today today = Now();
    const int years = today.year - year;
    // Only equal years need the month and day: with a minimum of 13, someone born in 2010 passes
    // on any day of 2024.
    if (years != minAge) return years > minAge;
    if (month != today.month) return month < today.month;
    return today.day >= day;
}

int BirthDate::YearsOld() const {
    const Today today = Now();
    // Born on 10 June 2000, a player is 20 - 1 = 19 on 9 June 2020 and 20 the day after.
    const bool hadBirthday = month < today.month || (month == today.month && day <= today.day);
    return today.year - year - (hadBirthday ? 0 : 1);
}

}  // namespace Brim
