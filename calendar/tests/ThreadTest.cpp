// Many threads asking at once about years no query has reached yet: each
// year's days and each calendar's words are worked out on the first query,
// by whichever threads get there, and every thread sees the answers of the
// walk over the rules, which bypasses the shared table: a wrong byte that a
// race wrote there cannot reach the reference. Run under ThreadSanitizer
// too (see the README). This file comes first in the test program, so that
// its years are new to it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "calendar/Text.h"
#include "calendar/internal/RuleWalk.h"
#include "calendar/tests/SaturdayHistory.h"

namespace calendar {
namespace {

using namespace std::chrono;

struct TAnswers {
  std::vector<int> Holidays;       // IsHoliday, day by day
  std::vector<int> Names;          // HolidayOn's name length, day by day
  std::size_t Listed = 0;          // HolidaysBetween over the span
  std::int64_t Counted = 0;        // BusinessDaysBetween over the span
  std::int64_t CountedYears = 0;   // over whole years, from the summaries
  year_month_day Advanced{};       // Advance(first, 1000)
};

TAnswers Ask(TEquinoxFormula Formula, const TBusinessCalendar& Calendar, sys_days First,
             sys_days Last, int FromYear, int ToYear) {
  TAnswers answers;
  std::u16string name;
  for (sys_days d = First; d <= Last; d += days{1}) {
    answers.Holidays.push_back(IsHoliday(Formula, ToDateTime(d), name));
    const auto holiday = HolidayOn(year_month_day{d}, Formula);
    answers.Names.push_back(holiday ? static_cast<int>(holiday->Name.size()) : 0);
  }
  answers.Listed = HolidaysBetween(year_month_day{First}, year_month_day{Last}, Formula).size();
  answers.Counted = Calendar.BusinessDaysBetween(year_month_day{First}, year_month_day{Last});
  answers.CountedYears =
      Calendar.BusinessDaysBetween(year{FromYear} / January / 1, year{ToYear} / January / 1);
  answers.Advanced = Calendar.Advance(year_month_day{First}, 1000);
  return answers;
}

// Ask's answers for a calendar with the bank holidays closed, from the rule
// walk day by day, without the table.
TAnswers AskTheRules(TEquinoxFormula Formula, sys_days First, sys_days Last, int FromYear,
                     int ToYear) {
  const auto name = [&](sys_days Day) { return HolidayNameByRules(Formula, ToDateTime(Day)); };
  const auto open = [&](sys_days Day) {
    return !IsDefaultWeekend(TInstitution::Banks, year_month_day{Day}) &&
           !IsBankHoliday(year_month_day{Day}) && name(Day).empty();
  };
  const auto count = [&](sys_days From, sys_days To) {  // [From, To)
    std::int64_t n = 0;
    for (sys_days d = From; d < To; d += days{1}) n += open(d);
    return n;
  };
  TAnswers answers;
  for (sys_days d = First; d <= Last; d += days{1}) {
    const std::u16string_view holiday = name(d);
    answers.Holidays.push_back(!holiday.empty());
    answers.Names.push_back(static_cast<int>(ToUtf8(holiday).size()));
    answers.Listed += !holiday.empty();
  }
  answers.Counted = count(First, Last);
  answers.CountedYears = count(sys_days{year{FromYear} / January / 1}, sys_days{year{ToYear} / January / 1});
  sys_days day = First;
  while (!open(day)) day += days{1};
  for (int moved = 0; moved < 1000; moved += open(day)) day += days{1};
  answers.Advanced = year_month_day{day};
  return answers;
}

bool operator==(const TAnswers& A, const TAnswers& B) {
  return A.Holidays == B.Holidays && A.Names == B.Names && A.Listed == B.Listed &&
         A.Counted == B.Counted && A.CountedYears == B.CountedYears && A.Advanced == B.Advanced;
}

// Runs Body(t) for t in 0..Threads-1, each in a thread of its own, all
// started together so that their first queries meet.
template <typename TBody>
void RunTogether(int Threads, TBody&& Body) {
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < Threads) std::this_thread::yield();
      Body(t);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

TEST(Threads, FirstQueriesAtOnceGiveTheAnswersOfOne) {
  const struct {
    TEquinoxFormula formula;
    sys_days first, last;
    int fromYear, toYear;
  } cases[] = {
      {efPrevious, 2030y / November / 1, 2036y / February / 1, 3000, 3400},
      {efNew, 1960y / March / 1, 1964y / October / 1, 2500, 2900},
      {efEphemeris, 2140y / June / 1, 2155y / June / 1, 1000, 2300},
  };
  constexpr int kThreads = 8;
  for (const auto& c : cases) {
    TBusinessCalendar shared(c.formula);
    shared.SetBankHolidays(true);
    std::vector<TAnswers> answers(kThreads);
    RunTogether(kThreads, [&](int T) {
      answers[T] = Ask(c.formula, shared, c.first, c.last, c.fromYear, c.toYear);
    });
    const TAnswers expected = AskTheRules(c.formula, c.first, c.last, c.fromYear, c.toYear);
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(answers[t] == expected) << "thread " << t;
  }
}

// Calendars of one kind made at once in many threads share their business
// days, and their first bulk queries (which build the shared dense days and
// the holidays' flat arrays) answer as a calendar of its own does.
TEST(Threads, CalendarsOfOneKindMadeAtOnceAnswerAlike) {
  std::vector<std::int64_t> from, to;
  for (std::int64_t d = -62'000; d < 120'000; d += 37) {
    from.push_back(d);
    to.push_back(d + (d * 7919) % 4000 - 2000);
  }
  const auto answer = [&](const TBusinessCalendar& Calendar) {
    std::vector<std::uint8_t> open(from.size()), holiday(from.size());
    std::vector<std::int64_t> counts(from.size());
    Calendar.IsBusinessDay(from, open);
    Calendar.BusinessDaysBetween(from, to, counts);
    IsHoliday(from, holiday, efPrevious);
    return std::tuple{open, counts, holiday};
  };
  constexpr int kThreads = 8;
  std::vector<decltype(answer(TBusinessCalendar()))> answers(kThreads);
  RunTogether(kThreads, [&](int T) {
    answers[T] = answer(TBusinessCalendar(efPrevious).SetInstitution(TInstitution::Government));
  });
  // A closed day far away makes a calendar of its own, with its own days.
  const auto expected = answer(TBusinessCalendar(efPrevious)
                                   .SetInstitution(TInstitution::Government)
                                   .AddClosed(9999y / December / 31));
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(answers[t] == expected) << "thread " << t;
}

}  // namespace
}  // namespace calendar
