#pragma once

namespace KW {

/// A date and a time of day on the calendar.
struct DateTime {
    int year = 1970;
    int month = 1;  ///< From 1.
    int day = 1;
    int hour = 0;
    int minute = 0;
    double second = 0;
    bool isUtc = false;  ///< Otherwise in the device's time zone.

    bool operator==(const DateTime&) const = default;
};

/// Unix time counts seconds from 1970, the framework's own time from 2013. Engine::Culture prints dates.
namespace TimeUtils {

inline constexpr DateTime START_OF_UNIX_TIME{.year = 1970, .isUtc = true};
inline constexpr DateTime START_OF_KW_TIME{.year = 2013, .isUtc = true};
inline constexpr double UNIX_TO_KW_TIME = 1356998400;

/// A float holds present-day times only to the nearest 32 seconds.
constexpr float ConvertUnixToKWTime(double unixTime) { return static_cast<float>(unixTime - UNIX_TO_KW_TIME); }
constexpr double ConvertKWToUnixTime(double kwTime) { return kwTime + UNIX_TO_KW_TIME; }

double ConvertToUnixTime(const DateTime& date);
/// In the device's time zone. Throws for a time outside the years 1 to 9999.
DateTime UnixTimeStampToDateTime(double unixTimeStamp);
/// The device's clock, rounded down to a second.
double GetCurrentTimestamp();

}  // namespace TimeUtils
}  // namespace KW
