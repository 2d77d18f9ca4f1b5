#include "calendar/internal/Institutions.h"

#include <chrono>

namespace calendar {
namespace chr = std::chrono;

namespace {

constexpr std::int16_t kAllYears = 9999;
constexpr std::int8_t kJanuary2 = 0, kJanuary3 = 1, kDecember31 = 2;

constexpr TYearClosure kBankClosures[] = {
    {1, kAllYears, kJanuary2}, {2, kAllYears, kJanuary3}, {-1, kAllYears, kDecember31}};

constexpr TYearClosure kGovernmentClosures[] = {
    {0, kAllYears, TYearClosure::kNewYear}, {1, kAllYears, kJanuary2},
    {2, kAllYears, kJanuary3},              {-3, kAllYears, TYearClosure::kNever},
    {-2, kAllYears, TYearClosure::kNever},  {-1, kAllYears, kDecember31}};

// 12-29 and 12-30 closed until the end of 1988; from 1989 on the year's
// last session is on 12-30 (大納会).
constexpr TYearClosure kExchangeClosures[] = {
    {0, kAllYears, TYearClosure::kNewYear}, {1, kAllYears, kJanuary2},
    {2, kAllYears, kJanuary3},              {-3, 1988, TYearClosure::kNever},
    {-2, 1988, TYearClosure::kNever},       {-1, kAllYears, kDecember31}};

constexpr TDayNumber Day(int Year, unsigned Month, unsigned DayOfMonth) {
  return DayNumber(chr::sys_days{chr::year{Year} / chr::month{Month} / chr::day{DayOfMonth}});
}

constexpr TClosedDay kExchangeDays[] = {
    {Day(1951, 2, 15), TClosedReasonKind::NotRecorded},
    {Day(1953, 2, 9), TClosedReasonKind::NotRecorded},
    {Day(1954, 10, 26), TClosedReasonKind::NotRecorded},
    {Day(2020, 10, 1), TClosedReasonKind::TradingHalt},
};

constexpr TReasonSource kBankingOrder{"banking_act_order_article_5", "銀行法施行令 第5条",
                                      "Banking Act Enforcement Order, Article 5"};
constexpr TReasonSource kAdministrativeAct{"administrative_organs_holidays_act_article_1",
                                           "行政機関の休日に関する法律 第1条",
                                           "Act on Holidays of Administrative Organs, Article 1"};
constexpr TReasonSource kExchange{"tokyo_stock_exchange", "東京証券取引所", "Tokyo Stock Exchange"};

const TInstitutionRules kRules[] = {
    {{}, {}, {}},
    {kBankClosures,
     {},
     {TClosedReasonKind::BankHoliday, "bank_holiday", "銀行休業日", "bank holiday", kBankingOrder}},
    {kGovernmentClosures,
     {},
     {TClosedReasonKind::GovernmentHoliday, "government_holiday", "行政機関の休日",
      "government holiday", kAdministrativeAct}},
    {kExchangeClosures,
     kExchangeDays,
     {TClosedReasonKind::MarketHoliday, "market_holiday", "休業日", "market holiday", kExchange}},
};

}  // namespace

const TInstitutionRules& RulesOf(TInstitution Institution) noexcept {
  return kRules[static_cast<std::size_t>(Institution)];
}

TClosedReason DayReason(const TInstitutionRules& Rules, TClosedReasonKind Kind) noexcept {
  if (Kind == TClosedReasonKind::TradingHalt)
    return {Kind, "trading_halt", "売買停止", "trading halt", Rules.YearReason.Source};
  return {Kind, "closed_not_recorded", "理由の記録のない休業", "closed, reason not recorded",
          Rules.YearReason.Source};
}

}  // namespace calendar
