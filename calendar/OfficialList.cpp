#include "calendar/OfficialList.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "calendar/internal/DayQueries.h"
#include "calendar/internal/DayTable.h"
#include "calendar/internal/Days.h"
#include "calendar/internal/Utf8.h"

namespace calendar {
namespace chr = std::chrono;

// The list's days in date order, with a bit per day of its years and a bit
// per year, so that a query by day is two bit tests.
struct TOfficialList::TData {
  std::vector<TOfficialDay> Days;
  int FirstYear = 0, LastYear = 0;
  TDayNumber FirstDay = 0, EndDay = 0;  // January 1st of FirstYear, of LastYear + 1
  std::vector<std::uint64_t> YearBits;  // bit y - FirstYear: the list names a day of year y
  std::vector<std::uint64_t> DayBits;   // bit d - FirstDay: the list names day d
  std::int64_t YearCount = 0;

  bool CoversYear(int Year) const {
    if (Year < FirstYear || Year > LastYear) return false;
    const auto i = static_cast<std::size_t>(Year - FirstYear);
    return YearBits[i / 64] >> (i % 64) & 1;
  }
  bool Listed(TDayNumber Day) const {
    const auto i = static_cast<std::size_t>(Day - FirstDay);
    return DayBits[i / 64] >> (i % 64) & 1;
  }
  const TOfficialDay* Find(TDayNumber Day) const {
    const auto it = std::lower_bound(Days.begin(), Days.end(), Day, [](const TOfficialDay& D, TDayNumber N) {
      return DayNumber(chr::sys_days{D.Date}) < N;
    });
    return it != Days.end() && DayNumber(chr::sys_days{it->Date}) == Day ? &*it : nullptr;
  }
};

TOfficialList::TOfficialList(std::vector<TOfficialDay> Days) {
  if (Days.empty()) throw std::invalid_argument("an official list without a day");
  for (const TOfficialDay& day : Days) {
    if (!day.Date.ok()) throw std::invalid_argument("invalid date " + FormatIsoDate(day.Date));
    if (day.Date < kOfficialFirstDay || day.Date > kOfficialLastDay)
      throw std::invalid_argument("date " + FormatIsoDate(day.Date) +
                                  " outside 1948-07-20..9999-12-31");
    if (day.Name.empty())
      throw std::invalid_argument("empty name for " + FormatIsoDate(day.Date));
    if (!IsUtf8(day.Name))
      throw std::invalid_argument("the name for " + FormatIsoDate(day.Date) + " is not UTF-8");
  }
  std::stable_sort(Days.begin(), Days.end(), [](const TOfficialDay& A, const TOfficialDay& B) {
    return A.Date < B.Date;
  });
  for (std::size_t i = 1; i < Days.size(); ++i) {
    if (Days[i].Date == Days[i - 1].Date)
      throw std::invalid_argument("the date " + FormatIsoDate(Days[i].Date) + " is listed twice");
  }
  auto data = std::make_shared<TData>();
  data->FirstYear = static_cast<int>(Days.front().Date.year());
  data->LastYear = static_cast<int>(Days.back().Date.year());
  data->FirstDay = FirstDayOfYear(data->FirstYear);
  data->EndDay = FirstDayOfYear(data->LastYear + 1);
  data->YearBits.assign(static_cast<std::size_t>(data->LastYear - data->FirstYear) / 64 + 1, 0);
  data->DayBits.assign(static_cast<std::size_t>(data->EndDay - data->FirstDay + 63) / 64, 0);
  for (const TOfficialDay& day : Days) {
    const auto y = static_cast<std::size_t>(static_cast<int>(day.Date.year()) - data->FirstYear);
    if (!(data->YearBits[y / 64] >> (y % 64) & 1)) ++data->YearCount;
    data->YearBits[y / 64] |= std::uint64_t{1} << (y % 64);
    const auto d = static_cast<std::size_t>(DayNumber(chr::sys_days{day.Date}) - data->FirstDay);
    data->DayBits[d / 64] |= std::uint64_t{1} << (d % 64);
  }
  data->Days = std::move(Days);
  Data = std::move(data);
}

std::span<const TOfficialDay> TOfficialList::Days() const { return Data->Days; }
chr::year TOfficialList::FirstYear() const { return chr::year{Data->FirstYear}; }
chr::year TOfficialList::LastYear() const { return chr::year{Data->LastYear}; }
std::int64_t TOfficialList::YearCount() const { return Data->YearCount; }
std::int64_t TOfficialList::DaysOfItsYears() const {
  std::int64_t days = 0;
  for (int y = Data->FirstYear; y <= Data->LastYear; ++y)
    if (Data->CoversYear(y)) days += IsLeap(y) ? 366 : 365;
  return days;
}
bool TOfficialList::Covers(chr::year Year) const { return Data->CoversYear(static_cast<int>(Year)); }

const TOfficialDay* TOfficialList::Find(chr::year_month_day Day) const {
  if (!Day.ok()) return nullptr;
  return Data->Find(DayNumber(chr::sys_days{Day}));
}

bool operator==(const TOfficialList& A, const TOfficialList& B) {
  return A.Data == B.Data || A.Data->Days == B.Data->Days;
}

bool ListNameMatches(std::string_view Listed, const THoliday& Holiday) {
  if (Listed == Holiday.Name) return true;
  if (Listed == "休日") return Holiday.Kind != THolidayKind::National;
  if (Listed == "休日（祝日扱い）") return Holiday.Kind == THolidayKind::National;
  if (Holiday.Name.ends_with(Listed)) return true;  // a ceremony by its own name
  const std::string renamed = std::string(Holiday.Name) + "（";
  return Listed.starts_with(renamed) && Listed.ends_with("）");
}

namespace {

// The runs of consecutive days of Days (in date order) as ranges.
std::vector<TDateRange> Runs(const std::vector<TDayNumber>& Days) {
  std::vector<TDateRange> runs;
  for (std::size_t i = 0; i < Days.size();) {
    std::size_t j = i;
    while (j + 1 < Days.size() && Days[j + 1] == Days[j] + 1) ++j;
    runs.push_back({CivilDay(Days[i]), CivilDay(Days[j])});
    i = j + 1;
  }
  return runs;
}

}  // namespace

// Walks the years List covers, giving each difference from Calendar to
// OnDifference, until it returns false where it returns a bool. A year
// whose rules throw EConvertError throws, or goes to OnFailingYear where
// that is given.
template <typename TOn, typename TOnFailing = std::nullptr_t>
void ForEachDifference(const TOfficialList& List, const THolidayCalendar& Calendar,
                       TOn&& OnDifference, TOnFailing&& OnFailingYear = nullptr) {
  const std::span<const TOfficialDay> days = List.Days();
  bool going = true;
  const auto give = [&](TListDifference D) {
    if constexpr (std::is_same_v<decltype(OnDifference(std::move(D))), bool>) {
      going = OnDifference(std::move(D));
    } else {
      OnDifference(std::move(D));
    }
  };
  std::size_t next = 0;
  for (int y = static_cast<int>(List.FirstYear()); going && y <= static_cast<int>(List.LastYear());
       ++y) {
    if (!List.Covers(chr::year{y})) continue;
    std::vector<THoliday> rules;
    try {
      rules = Calendar.HolidaysIn(chr::year{y});
    } catch (const EConvertError&) {
      if constexpr (std::is_same_v<std::decay_t<TOnFailing>, std::nullptr_t>) {
        throw;
      } else {
        OnFailingYear(y);
        continue;
      }
    }
    while (next < days.size() && days[next].Date.year() < chr::year{y}) ++next;
    std::size_t r = 0;
    while (going &&
           (r < rules.size() || (next < days.size() && days[next].Date.year() == chr::year{y}))) {
      const bool listedLeft = next < days.size() && days[next].Date.year() == chr::year{y};
      if (listedLeft && (r == rules.size() || days[next].Date < rules[r].Date)) {
        give(TListDifference{days[next].Date, days[next].Name, std::nullopt});
        ++next;
      } else if (!listedLeft || rules[r].Date < days[next].Date) {
        give(TListDifference{rules[r].Date, std::nullopt, rules[r]});
        ++r;
      } else {
        if (!ListNameMatches(days[next].Name, rules[r]))
          give(TListDifference{days[next].Date, days[next].Name, rules[r]});
        ++next;
        ++r;
      }
    }
  }
}

std::vector<TIncompleteYear> IncompleteYears(const TOfficialList& List, TEquinoxFormula Formula) {
  std::vector<TIncompleteYear> result;
  const std::span<const TOfficialDay> days = List.Days();
  for (std::size_t i = 0; i < days.size();) {
    const chr::year year = days[i].Date.year();
    std::size_t end = i;
    while (end < days.size() && days[end].Date.year() == year) ++end;
    std::vector<THoliday> rules;
    try {
      rules = calendar::HolidaysIn(year, Formula);
    } catch (const EConvertError&) {
      i = end;
      continue;  // a year the rules cannot give: the list's alone
    }
    const auto listed = static_cast<std::int64_t>(end - i);
    const auto byRules = static_cast<std::int64_t>(rules.size());
    const bool cutShort =
        end == days.size() && !rules.empty() && days[end - 1].Date < rules.back().Date;
    if (2 * listed < byRules || cutShort) result.push_back({year, listed, byRules});
    i = end;
  }
  return result;
}

TListComparison CompareWithRules(const TOfficialList& List, TEquinoxFormula Formula) {
  return CompareWithCalendar(List, THolidayCalendar(Formula));
}

TListComparison CompareWithCalendar(
    const TOfficialList& List, const THolidayCalendar& Calendar,
    const std::function<bool(const TListDifference& Difference)>& OnDifference) {
  TListComparison result;
  result.Years = List.YearCount();
  result.DaysCompared = List.DaysOfItsYears();
  ForEachDifference(List, Calendar, [&](const TListDifference& D) { return OnDifference(D); });
  return result;
}

TListComparison CompareWithCalendar(const TOfficialList& List, const THolidayCalendar& Calendar) {
  std::vector<TListDifference> differences;
  TListComparison result = CompareWithCalendar(List, Calendar, [&](const TListDifference& D) {
    differences.push_back(D);
    return true;
  });
  result.Differences = std::move(differences);
  return result;
}

namespace {

// ListByDate of a calendar without a list, which has no years.
constexpr std::uint8_t kNoListByDate[1] = {0};

}  // namespace

struct THolidayCalendar::TDiffs {
  std::vector<TDateRange> Added, Removed;
  std::vector<std::uint8_t> ByDate;
  // The same years by day number from CodeFirstDay, for the bulk queries:
  // the day's holiday code, kAskTheRules where the rules answer.
  static constexpr std::uint8_t kAskTheRules = 0xFE;
  static_assert(kAskTheRules > kLastHolidayCode && kAskTheRules != kListedHoliday);
  std::vector<std::uint8_t> CodeByDay;
  TDayNumber CodeFirstDay = 0;
};

THolidayCalendar::THolidayCalendar(TEquinoxFormula Formula, std::optional<TOfficialList> Official)
    : EquinoxFormula(Formula), List(std::move(Official)), ListByDate(kNoListByDate) {
  auto diffs = std::make_shared<TDiffs>();
  if (List) {
    std::vector<TDayNumber> added, removed;
    // In a year of the list past the reach of the formula set, every day
    // is the list's: its days are added, all others removed, so that no
    // business day there asks the rules.
    const TOfficialList::TData& listData = *List->Data;
    ForEachDifference(
        *List, THolidayCalendar(Formula),
        [&](const TListDifference& D) {
          if (!D.Rules) added.push_back(DayNumber(chr::sys_days{D.Date}));
          if (!D.Listed) removed.push_back(DayNumber(chr::sys_days{D.Date}));
        },
        [&](int Year) {
          for (TDayNumber day = FirstDayOfYear(Year); day < FirstDayOfYear(Year + 1); ++day)
            (listData.Listed(day) ? added : removed).push_back(day);
        });
    std::sort(added.begin(), added.end());
    std::sort(removed.begin(), removed.end());
    diffs->Added = Runs(added);
    diffs->Removed = Runs(removed);
    // The answer of every date of the list's years and of 1949..2150, the
    // years a program asks about most, in one table: a query there is one
    // byte, wherever the list and the rules take turns.
    const TOfficialList::TData& data = *List->Data;
    ListFirstYear = std::min(data.FirstYear, 1949);
    const int lastYear = std::max(data.LastYear, 2150);
    ListYears = static_cast<unsigned>(lastYear - ListFirstYear + 1);
    diffs->ByDate.assign(std::size_t{ListYears} * 12 * 32, 0);
    diffs->CodeFirstDay = FirstDayOfYear(ListFirstYear);
    diffs->CodeByDay.assign(static_cast<std::size_t>(FirstDayOfYear(lastYear + 1) -
                                                     diffs->CodeFirstDay),
                            TDiffs::kAskTheRules);
    const auto setCode = [&](TDayNumber Day, THolidayCode Code) {
      diffs->CodeByDay[static_cast<std::size_t>(Day - diffs->CodeFirstDay)] = Code;
    };
    const auto at = [&](chr::year_month_day Date) {
      return (static_cast<std::size_t>(static_cast<int>(Date.year()) - ListFirstYear) * 12 +
              static_cast<unsigned>(Date.month()) - 1) * 32 + static_cast<unsigned>(Date.day()) - 1;
    };
    for (int y = ListFirstYear; y <= lastYear; ++y) {
      const bool listed = data.CoversYear(y);
      std::vector<THoliday> rules;
      if (!listed) {
        try {
          rules = calendar::HolidaysIn(chr::year{y}, Formula);
        } catch (const EConvertError&) {
          continue;  // the rules fail in this year: its queries go to them, and throw
        }
      }
      for (TDayNumber day = FirstDayOfYear(y); day < FirstDayOfYear(y + 1); ++day) {
        const bool holiday = listed && data.Listed(day);
        diffs->ByDate[at(CivilDay(day))] = holiday ? 1 : 2;
        setCode(day, holiday ? ListedCodeOn(day) : kNoHoliday);
      }
      for (const THoliday& h : rules) {
        diffs->ByDate[at(h.Date)] = 1;
        setCode(DayNumber(chr::sys_days{h.Date}),
                calendar::HolidayCodeOn(chr::sys_days{h.Date}, Formula));
      }
    }
    ListByDate = diffs->ByDate.data();
  }
  Diffs = std::move(diffs);
}

std::span<const TDateRange> THolidayCalendar::AddedDays() const { return Diffs->Added; }
std::span<const TDateRange> THolidayCalendar::RemovedDays() const { return Diffs->Removed; }

bool THolidayCalendar::InListYear(TDayNumber Day) const {
  const TOfficialList::TData& data = *List->Data;
  if (Day < data.FirstDay || Day >= data.EndDay) return false;
  return data.CoversYear(static_cast<int>(CivilDay(Day).year()));
}

std::optional<THoliday> THolidayCalendar::FromList(const TOfficialDay& Listed) const {
  std::optional<THoliday> rules;
  try {
    rules = calendar::HolidayOn(Listed.Date, EquinoxFormula);
  } catch (const EConvertError&) {
    // a year the rules cannot give: the list's day stands alone
  }
  if (rules) {
    rules->Provisional = false;
    return rules;
  }
  THoliday holiday;
  holiday.Date = Listed.Date;
  holiday.Name = Listed.Name;
  holiday.EnglishName = Listed.Name;
  holiday.Kind = THolidayKind::Listed;
  return holiday;
}

std::optional<THoliday> THolidayCalendar::HolidayOnWithList(chr::year_month_day Day) const {
  // By date in IsHoliday's table, as the free HolidayOn looks up the rules:
  // a day that is none costs one byte, a holiday of a year the list does
  // not name is the rules' own, and only a listed day is looked for.
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;  // wraps for month 0
  const unsigned dayOfMonth = static_cast<unsigned>(Day.day()) - 1;
  const unsigned tableYear = static_cast<unsigned>(static_cast<int>(Day.year()) - ListFirstYear);
  if (month < 12 && dayOfMonth < 31 && tableYear < ListYears) [[likely]] {
    const std::uint8_t answer =
        ListByDate[(std::size_t{tableYear} * 12 + month) * 32 + dayOfMonth];
    if (answer == 2) return std::nullopt;
    if (answer == 1) {
      if (!List->Data->CoversYear(static_cast<int>(Day.year())))
        return calendar::HolidayOn(Day, EquinoxFormula);
      // A listed day: the law's holiday when the rules have one there, so
      // that the list is searched only for a day of its own.
      std::optional<THoliday> rules;
      try {
        rules = calendar::HolidayOn(Day, EquinoxFormula);
      } catch (const EConvertError&) {
        // a year the rules cannot give: the list's day stands alone
      }
      if (rules) {
        rules->Provisional = false;
        return rules;
      }
      return FromList(*List->Data->Find(DayNumber(chr::sys_days{Day})));
    }
  }
  const TDayNumber day = CheckedDay(Day);
  if (InListYear(day)) {
    const TOfficialDay* listed = List->Data->Find(day);
    if (listed == nullptr) return std::nullopt;
    return FromList(*listed);
  }
  return calendar::HolidayOn(Day, EquinoxFormula);
}

bool THolidayCalendar::IsHoliday(chr::year_month_day Day) const {
  // By date, as HolidayOn looks up the rules: no day number is worked out.
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;  // wraps for month 0
  const unsigned day = static_cast<unsigned>(Day.day()) - 1;
  if (month < 12 && day < 31) [[likely]] {
    const std::size_t inYear = std::size_t{month} * 32 + day;
    const unsigned tableYear = static_cast<unsigned>(static_cast<int>(Day.year()) - ListFirstYear);
    if (tableYear < ListYears) {
      const std::uint8_t answer = ListByDate[std::size_t{tableYear} * 12 * 32 + inYear];
      if (answer != 0) [[likely]] return answer == 1;
    }
    const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - kCodeFirstYear);
    if (InTable(EquinoxFormula) && year < kCodeYears) {
      const std::uint8_t stored =
          StoredByte(gDayCodes[EquinoxFormula].ByDate, std::size_t{year} * 12 * 32 + inYear);
      if (stored == kStoredNone) return false;
      if (stored != kNotKnown && stored != kNoSuchDate) return true;
    }
  }
  return HolidayOn(Day).has_value();  // works the year out, or throws
}

std::vector<THoliday> THolidayCalendar::ListedBetween(TDayNumber First, TDayNumber Last) const {
  std::vector<THoliday> result;
  const std::vector<TOfficialDay>& days = List->Data->Days;
  auto it = std::lower_bound(days.begin(), days.end(), First, [](const TOfficialDay& D, TDayNumber N) {
    return DayNumber(chr::sys_days{D.Date}) < N;
  });
  for (; it != days.end() && DayNumber(chr::sys_days{it->Date}) <= Last; ++it)
    result.push_back(*FromList(*it));
  return result;
}

std::vector<THoliday> THolidayCalendar::HolidaysBetween(chr::year_month_day From,
                                                        chr::year_month_day To) const {
  const TDayNumber from = CheckedDay(From), to = CheckedDay(To);
  if (!List) return calendar::HolidaysBetween(From, To, EquinoxFormula);
  std::vector<THoliday> result;
  // Runs of years: the list's years from the list, the others from the rules.
  for (TDayNumber day = from; day <= to;) {
    const int year = static_cast<int>(CivilDay(day).year());
    const bool listed = List->Data->CoversYear(year);
    int y = year;
    while (y < 9999 && FirstDayOfYear(y + 1) <= to && List->Data->CoversYear(y + 1) == listed) ++y;
    const TDayNumber last = std::min(to, FirstDayOfYear(y + 1) - 1);
    std::vector<THoliday> part =
        listed ? ListedBetween(day, last)
               : calendar::HolidaysBetween(CivilDay(day), CivilDay(last), EquinoxFormula);
    for (THoliday& h : part) result.push_back(std::move(h));
    day = last + 1;
  }
  return result;
}

std::vector<THoliday> THolidayCalendar::HolidaysIn(chr::year Year) const {
  if (!Year.ok() || static_cast<int>(Year) < 1 || static_cast<int>(Year) > 9999)
    return calendar::HolidaysIn(Year, EquinoxFormula);  // throws as the free function
  return HolidaysBetween(Year / chr::January / 1, Year / chr::December / 31);
}

std::optional<THoliday> THolidayCalendar::NextHoliday(chr::year_month_day Day) const {
  TDayNumber day = CheckedDay(Day);
  if (!List) return calendar::NextHoliday(Day, EquinoxFormula);
  const TOfficialList::TData& data = *List->Data;
  while (day < kLastDay) {
    const int year = static_cast<int>(CivilDay(day + 1).year());
    if (data.CoversYear(year)) {
      const TDayNumber end = FirstDayOfYear(year + 1);
      std::vector<THoliday> found = ListedBetween(day + 1, end - 1);
      if (!found.empty()) return found.front();
      day = end - 1;
      continue;
    }
    // The rules, up to the next year the list names.
    int y = year + 1;
    while (y <= data.LastYear && !data.CoversYear(y)) ++y;
    const std::optional<THoliday> next = calendar::NextHoliday(CivilDay(day), EquinoxFormula);
    if (!next) return std::nullopt;
    if (y > data.LastYear || static_cast<int>(next->Date.year()) < y) return next;
    day = FirstDayOfYear(y) - 1;
  }
  return std::nullopt;
}

std::optional<THoliday> THolidayCalendar::PreviousHoliday(chr::year_month_day Day) const {
  TDayNumber day = CheckedDay(Day);
  if (!List) return calendar::PreviousHoliday(Day, EquinoxFormula);
  const TOfficialList::TData& data = *List->Data;
  while (day > kFirstDay) {
    const int year = static_cast<int>(CivilDay(day - 1).year());
    if (data.CoversYear(year)) {
      const TDayNumber first = FirstDayOfYear(year);
      std::vector<THoliday> found = ListedBetween(first, day - 1);
      if (!found.empty()) return found.back();
      day = first;
      continue;
    }
    // A year the list does not name: the rules' previous holiday lies in
    // it, never in a year before, since from 1949 on every year has New
    // Year's Day and the list names no year before 1948.
    return calendar::PreviousHoliday(CivilDay(day), EquinoxFormula);
  }
  return std::nullopt;
}

}  // namespace calendar

// The queries by day number: the list's days in the years it decides, the
// free functions' elsewhere.
namespace calendar {

bool THolidayCalendar::InListSpan(std::int64_t Day) const {
  if (!List) return false;
  const TOfficialList::TData& data = *List->Data;
  if (Day < data.FirstDay || Day >= data.EndDay) return false;
  return data.CoversYear(static_cast<int>(CivilDay(static_cast<TDayNumber>(Day)).year()));
}

THolidayCode THolidayCalendar::ListedCodeOn(TDayNumber Day) const {
  if (List->Data->Find(Day) == nullptr) return kNoHoliday;
  try {
    // A day the rules also have keeps the law's name.
    if (const THolidayCode code = CodeOfDay(EquinoxFormula, Day); code != kNoHoliday) return code;
  } catch (const EConvertError&) {
    // a year the rules cannot give: the list's day stands alone
  }
  return kListedHoliday;
}

template <typename TDay, typename TOut>
void THolidayCalendar::Bulk(std::span<const TDay> Days, std::span<TOut> Out, TNoDay NoDay,
                            bool Codes) const {
  RequireRoom(Days.size(), Out.size(), "out");
  // The table of the list's years and 1949..2150 first; the rules, and the
  // list's own look-up, for the days it leaves to them.
  const std::uint8_t* const table = Diffs->CodeByDay.data();
  const std::uint64_t tableDays = Diffs->CodeByDay.size();
  const std::int64_t tableFirst = Diffs->CodeFirstDay;
  for (std::size_t i = 0; i < Days.size(); ++i) {
    const TDay day = Days[i];
    const std::uint64_t at =
        static_cast<std::uint64_t>(std::int64_t{day}) - static_cast<std::uint64_t>(tableFirst);
    THolidayCode code;
    if (at < tableDays && table[at] != TDiffs::kAskTheRules) [[likely]] {
      code = table[at];
    } else {
      code = InListSpan(day) ? ListedCodeOn(static_cast<TDayNumber>(day))
                             : HolidayCodeOfItem(EquinoxFormula, day, NoDay);
    }
    Out[i] = Codes ? code : code != kNoHoliday;
  }
}

bool THolidayCalendar::IsHoliday(chr::sys_days Day) const { return HolidayCodeOn(Day) != kNoHoliday; }

THolidayCode THolidayCalendar::HolidayCodeOn(chr::sys_days Day) const {
  const std::int64_t day = Day.time_since_epoch().count();
  if (InListSpan(day)) return ListedCodeOn(static_cast<TDayNumber>(day));
  return HolidayCodeOfItem(EquinoxFormula, day, TNoDay::Refused);
}

void THolidayCalendar::IsHoliday(std::span<const std::int64_t> Days, std::span<std::uint8_t> Out,
                                 TNoDay NoDay) const {
  if (!List) return calendar::IsHoliday(Days, Out, EquinoxFormula, NoDay);
  Bulk(Days, Out, NoDay, false);
}
void THolidayCalendar::IsHoliday(std::span<const std::int32_t> Days, std::span<std::uint8_t> Out,
                                 TNoDay NoDay) const {
  if (!List) return calendar::IsHoliday(Days, Out, EquinoxFormula, NoDay);
  Bulk(Days, Out, NoDay, false);
}
void THolidayCalendar::HolidayCodes(std::span<const std::int64_t> Days,
                                    std::span<THolidayCode> Out, TNoDay NoDay) const {
  if (!List) return calendar::HolidayCodes(Days, Out, EquinoxFormula, NoDay);
  Bulk(Days, Out, NoDay, true);
}
void THolidayCalendar::HolidayCodes(std::span<const std::int32_t> Days,
                                    std::span<THolidayCode> Out, TNoDay NoDay) const {
  if (!List) return calendar::HolidayCodes(Days, Out, EquinoxFormula, NoDay);
  Bulk(Days, Out, NoDay, true);
}

}  // namespace calendar
