/*
 * COleDateTime stores a date as a double count of days from 1899-12-30 midnight, and for negative
 * counts the magnitude of the fraction still counts forward from midnight, so -1.25 is 1899-12-29
 * 06:00. FromParts encodes checked parts. GetStatus, GetParts, Format and operator== decode
 * through ToMoment, which rounds to the second and rejects days outside 0100-01-01 to 9999-12-31.
 * PartsOf then turns the day and second into calendar parts. LinearDayCount and
 * WholeMinutesBetween measure spans on a count that rises steadily through zero.
 */
#include "platform/ole_date_time.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFirstDay = -657434;  // 0100-01-01
constexpr int kLastDay = 2958465;   // 9999-12-31
constexpr int kSecondsPerDay = 86400;
constexpr int kDaysFrom1970To1899 = 25569;  // 1899-12-30 is day -25569 of the Unix calendar
constexpr double kHalfSecond = 0.5 / kSecondsPerDay;

constexpr const char* kInvalidText = "Invalid DateTime";
constexpr const char* kShortWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// A point in time rounded to the second: the calendar day (days since 1899-12-30, so the
// day after day -1 is day 0 whatever the sign of the encoding) and the second of that day.
struct Moment {
  int day = 0;
  int second = 0;
};

// The range test comes first and is written so that NaN fails it: only a value inside it is
// ever converted to int.
bool ToMoment(double dt, Moment& out) {
  if (!(dt > kFirstDay - 1.0 && dt < kLastDay + 1.0)) return false;
  const double whole = std::trunc(dt);
  // Exact: a double minus its own integer part loses nothing. The time of day is the
  // magnitude of the fraction for negative counts too.
  const double timeOfDay = std::fabs(dt - whole) + COleDateTime::kRoundingAllowance;
  // Truncating toward zero makes -0.5 day 0 at 12:00, the same moment as 0.5.
  Moment m{static_cast<int>(whole), static_cast<int>(timeOfDay * kSecondsPerDay + 0.5)};
  // A fraction that rounds to a full day moves on to 00:00:00 of the next day, so -1.99999999
  // becomes day 0.
  if (m.second >= kSecondsPerDay) {
    ++m.day;
    m.second = 0;
  }
  // Rounding can carry 9999-12-31 23:59:59.6 past the last day, so the range is checked again.
  if (m.day > kLastDay) return false;
  out = m;
  return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, for years >= 0 (after H. Hinnant's
// days_from_civil: years counted from 1 March so that the leap day ends the year).
int DaysFromCivil(int year, int month, int day) {
  // For 1899-12-30: era 4, yearOfEra 299, dayOfYear 304, dayOfEra 109511, so 584388 + 109511 -
  // 719468 = -25569, which kDaysFrom1970To1899 cancels to day 0.
  year -= month <= 2;
  const int era = year / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The inverse, for days on or after 0000-03-01.
void CivilFromDays(int days, int& year, int& month, int& day) {
  // The shift starts the count at 0000-03-01, so era and dayOfEra stay non-negative for every day
  // ToMoment admits.
  days += 719468;
  const int era = days / 146097;
  const int dayOfEra = days - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthFromMarch = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  year = yearOfEra + era * 400 + (month <= 2);
}

COleDateTime::Parts PartsOf(const Moment& m) {
  COleDateTime::Parts p;
  CivilFromDays(m.day - kDaysFrom1970To1899, p.year, p.month, p.day);
  p.hour = m.second / 3600;
  p.minute = m.second / 60 % 60;
  p.second = m.second % 60;
  // Day 0 was a Saturday (7).
  p.dayOfWeek = ((m.day % 7 + 7) % 7 + 6) % 7 + 1;
  p.dayOfYear = kDaysBeforeMonth[p.month - 1] + (p.month > 2 && IsLeapYear(p.year)) + p.day;
  return p;
}

// Collects digits last first, then pads with zeros: 7 at width 3 gives 007. The parts passed in
// are never negative.
void AppendNumber(std::string& out, int value, int width) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

// Appends the expansion of conversion `c`; false when `c` is no conversion of ours.
bool AppendConversion(std::string& out, char c, const COleDateTime::Parts& p) {
  switch (c) {
    case 'Y':
      AppendNumber(out, p.year, 1);
      break;
    case 'y':
      AppendNumber(out, p.year % 100, 2);
      break;
    case 'm':
      AppendNumber(out, p.month, 2);
      break;
    case 'd':
      AppendNumber(out, p.day, 2);
      break;
    case 'H':
      AppendNumber(out, p.hour, 2);
      break;
    // Hour 0 shows 12 and hour 13 shows 01.
    case 'I':
      AppendNumber(out, (p.hour + 11) % 12 + 1, 2);
      break;
    case 'M':
      AppendNumber(out, p.minute, 2);
      break;
    case 'S':
      AppendNumber(out, p.second, 2);
      break;
    case 'j':
      AppendNumber(out, p.dayOfYear, 3);
      break;
    case 'p':
      out += p.hour < 12 ? "AM" : "PM";
      break;
    case 'a':
      out += kShortWeekdays[p.dayOfWeek - 1];
      break;
    case 'A':
      out += kWeekdays[p.dayOfWeek - 1];
      break;
    case 'b':
      out += kShortMonths[p.month - 1];
      break;
    case 'B':
      out += kMonths[p.month - 1];
      break;
    case '%':
      out += '%';
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace

COleDateTime COleDateTime::FromParts(int year, int month, int day, int hour, int minute,
                                     int second) {
  // The day is checked against the month's real length, so 2013-02-29 gives an invalid value
  // holding 0.0.
  const bool inRange = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                       minute <= 59 && second >= 0 && second <= 59;
  if (!inRange) return COleDateTime(0.0, invalid);
  const int days = DaysFromCivil(year, month, day) + kDaysFrom1970To1899;
  const double timeOfDay = (hour * 3600 + minute * 60 + second) / double{kSecondsPerDay};
  // Before day 0 the time is subtracted, because the encoding keeps it as the fraction's
  // magnitude: 1899-12-29 06:00 is -1 - 0.25.
  return COleDateTime(days >= 0 ? days + timeOfDay : days - timeOfDay);
}

COleDateTime::DateTimeStatus COleDateTime::GetStatus() const {
  // A valid value whose number ToMoment rejects, such as NaN or a day past 9999-12-31, reports
  // invalid.
  if (m_status == null) return null;
  Moment unused;
  return m_status == valid && ToMoment(m_dt, unused) ? valid : invalid;
}

bool COleDateTime::GetParts(Parts& out) const {
  Moment m;
  if (m_status != valid || !ToMoment(m_dt, m)) return false;
  out = PartsOf(m);
  return true;
}

std::string COleDateTime::Format(const char* pattern) const {
  if (m_status == null) return {};
  Parts p;
  if (!GetParts(p)) return kInvalidText;
  std::string out;
  if (pattern == nullptr) return out;
  for (const char* c = pattern; *c != '\0'; ++c) {
    // An unknown conversion such as %q, or a lone % at the end, is copied as it stands.
    if (*c == '%' && c[1] != '\0' && AppendConversion(out, c[1], p)) {
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

bool COleDateTime::operator==(const COleDateTime& other) const {
  // Two nulls are equal whatever their numbers, two invalid values never are, and valid ones
  // compare doubles exactly, so -0.5 and 0.5 differ though both decode to 12:00 on day 0.
  const DateTimeStatus status = GetStatus();
  if (status != other.GetStatus()) return false;
  if (status == null) return true;
  return status == valid && m_dt == other.m_dt;
}

COleDateTime ReadDateTime(const COleDateTime* p) {
  COleDateTime value(0.0, COleDateTime::null);
  if (p != nullptr) std::memcpy(static_cast<void*>(&value), p, sizeof value);
  return value;
}

double LinearDayCount(double dt) {
  // Negative encodings become a count rising through zero: -1.25 has ceiling -1 and fraction
  // -0.25, giving -0.75, eighteen hours before 0.0.
  if (dt >= 0.0) return dt;
  const double c = std::ceil(dt);
  return c - (dt - c);
}

int WholeMinutesBetween(const COleDateTime& later, const COleDateTime& earlier) {
  const double s = LinearDayCount(later.m_dt) - LinearDayCount(earlier.m_dt);
  // Adding the half second (with the allowance) away from zero before the truncating cast lets a
  // span short of a whole minute by less than that count as the minute, symmetrically for negative
  // spans.
  const double h = kHalfSecond + COleDateTime::kRoundingAllowance;
  const double minutes = (s + (s >= 0.0 ? h : -h)) * 1440.0;
  // NaN and spans beyond int range clamp to INT_MAX or INT_MIN; anything between truncates into
  // range.
  if (std::isnan(minutes)) return INT_MAX;
  if (minutes >= 2147483648.0) return INT_MAX;
  if (minutes <= -2147483649.0) return INT_MIN;
  return static_cast<int>(minutes);
}
