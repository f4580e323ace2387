#include "framework/core/TimeUtils.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/core/Time.h"

namespace KW::TimeUtils {
namespace {

constexpr int kFirstTmYear = 1900;
constexpr double kStartOfYear1 = -62135596800;
constexpr double kEndOfYear9999 = 253402300800;

}  // namespace

double ConvertToUnixTime(const DateTime& date) {
    std::tm fields{.tm_min = date.minute,
                   .tm_hour = date.hour,
                   .tm_mday = date.day,
                   .tm_mon = date.month - 1,
                   .tm_year = date.year - kFirstTmYear,
                   .tm_isdst = -1};
    return static_cast<double>(date.isUtc ? timegm(&fields) : std::mktime(&fields)) + date.second;
}

DateTime UnixTimeStampToDateTime(double unixTimeStamp) {
    const bool onCalendar = unixTimeStamp >= kStartOfYear1 && unixTimeStamp < kEndOfYear9999;
    if (!onCalendar) throw std::out_of_range("The time is not on the calendar");

    const double wholeSeconds = std::floor(unixTimeStamp);
    const auto time = static_cast<std::time_t>(wholeSeconds);
    std::tm fields{};
    localtime_r(&time, &fields);
    return {.year = fields.tm_year + kFirstTmYear,
            .month = fields.tm_mon + 1,
            .day = fields.tm_mday,
            .hour = fields.tm_hour,
            .minute = fields.tm_min,
            .second = fields.tm_sec + (unixTimeStamp - wholeSeconds)};
}

double GetCurrentTimestamp() { return std::floor(Engine::Time::UtcNow()); }

}  // namespace KW::TimeUtils
