#pragma once

#include <string>

namespace Brim {

/// A date of birth as the player types it, part by part. A part that is 0 has not been entered. Each entry is
/// clamped at once, and the whole date once it is complete, so that it stays a real date no later than today.
struct BirthDate {
    /// Today's date on the device.
    struct Today {
        int day = 1;
        int month = 1;
        int year = 1970;
    };
    static Today Now();

    /// Each ignores empty text, and counts text that is not a number as 0.
    void SetDay(const std::string& text);
    void SetMonth(const std::string& text);
    void SetYear(const std::string& text);
    /// Clamps the year to 1900 up to this year, then the month and the day, as far as they have been entered.
    void Clamp();
    bool IsComplete() const { return day > 0 && month > 0 && year > 0; }
    /// "YYYY-MM-DD".
    std::string ToIsoText() const;

    /// Whether someone born on that date has had that birthday today or before.
    static bool IsMinAge(int day, int month, int year, int minAge);
    /// Full years of age today; only for a complete date.
    int YearsOld() const;

    int day = 0;
    int month = 0;
    int year = 0;
};

}  // namespace Brim
