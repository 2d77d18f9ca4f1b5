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

constexpr TReasonSource kBankingOrder{"banking_act_order_article_5", "銀行法施行令 第5条",
                                      "Banking Act Enforcement Order, Article 5"};
constexpr TReasonSource kAdministrativeAct{"administrative_organs_holidays_act_article_1",
                                           "行政機関の休日に関する法律 第1条",
                                           "Act on Holidays of Administrative Organs, Article 1"};
// 明治6年1月7日太政官布告第2号「休暇日ヲ定ム」: the officials' days of rest,
// 01-01 to 01-03 and 12-29 to 12-31 (and, at first, 06-28 to 06-30), the
// year's end and start that the act of 1988 took over.
constexpr TReasonSource kDecree1873{"dajokan_decree_1873_2", "明治6年太政官布告第2号",
                                    "Grand Council of State Decree No. 2 of 1873"};
constexpr TReasonSource kExchange{"tokyo_stock_exchange", "東京証券取引所", "Tokyo Stock Exchange"};

// The government's year-end days: before the Gregorian calendar of 1873 no
// source is known (a neutral text says so); from 1873 the decree; from 1989
// the act (昭和63年法律第91号, 1988-12-13, in force in January 1989: 人事院
// 平成4年度年次報告書 第2部第3章).
constexpr TYearSource kGovernmentSources[] = {
    {1, {"no_source", "出典なし", "no source"}}, {1873, kDecree1873}, {1989, kAdministrativeAct}};

// The exchange's days that no rule closes, with the record of each.
constexpr TClosedDay kExchangeDays[] = {
    // Heavy snow: most of the exchange's staff could not come in. The
    // Nihon Keizai Shimbun of 1951-02-16, quoted by Nikkei Inc.,
    // 日経平均クイズ19 (2017-02-13).
    {Day(1951, 2, 15),
     {TClosedReasonKind::HeavySnow, "heavy_snow", "大雪による臨時休業", "closed for heavy snow",
      {"nikkei_1951_02_16", "日本経済新聞 1951年2月16日", "Nihon Keizai Shimbun, 1951-02-16"}}},
    // Seven exchanges could not handle the day's unprecedented volume. The
    // Nihon Keizai Shimbun of 1953-02-10, quoted in the same place.
    {Day(1953, 2, 9),
     {TClosedReasonKind::TradingVolume, "trading_volume", "売買高の急増による臨時休業",
      "closed, trading volume beyond the exchanges' capacity",
      {"nikkei_1953_02_10", "日本経済新聞 1953年2月10日", "Nihon Keizai Shimbun, 1953-02-10"}}},
    // The exchange staff's union's 24-hour strike: no session. 法政大学大原
    // 社会問題研究所編『新版 社会・労働運動大年表』(1995), 東京証券取引所争議.
    {Day(1954, 10, 26),
     {TClosedReasonKind::StaffStrike, "staff_strike", "職員のストライキによる立会中止",
      "closed by the exchange staff's strike",
      {"ohara_labour_chronology", "法政大学大原社会問題研究所『新版 社会・労働運動大年表』",
       "Ohara Institute for Social Research, Chronology of Social and Labour Movements"}}},
    // The all-day halt after the failure of the trading system.
    {Day(2020, 10, 1),
     {TClosedReasonKind::TradingHalt, "trading_halt", "売買停止", "trading halt", kExchange}},
};

constexpr std::uint8_t kSecond = 1 << 1, kThird = 1 << 2, kFourth = 1 << 3;

// Banks: Saturdays open until 1983-08-12; second Saturdays closed from
// 1983-08-13 (楽天証券 トウシル「1983年8月13日 金融機関が第二土曜日を休業
// に」); third ones as well from 1986 (the same; the month, August, is the
// exchange's below, which closed with the banks); every Saturday from
// 1989-02-04 (法政大学大原社会問題研究所『新版 社会・労働運動大年表』,
// 金融機関完全週休2日制 1989.2.4), 銀行法施行令 第5条 as amended.
constexpr TSaturdayEra kBankSaturdays[] = {{Day(1983, 8, 13), kSecond},
                                           {Day(1986, 8, 9), kSecond | kThird},
                                           {Day(1989, 2, 4), TSaturdayEra::kEverySaturday}};

// Government offices: every Saturday open until 1988; the second and
// fourth closed from January 1989 (昭和63年法律第91号 第1条第1項第1号 as
// enacted, 1988-12-13: 「日曜日並びに毎月の第二土曜日及び第四土曜日」;
// the first such Saturday is 1989-01-14); every Saturday from 1992-05-01
// (平成4年法律第28号, 1992-04-02; 人事院 平成4年度年次報告書: 平成4年5月1日
// から完全週休2日制).
constexpr TSaturdayEra kGovernmentSaturdays[] = {
    {Day(1989, 1, 1), kSecond | kFourth}, {Day(1992, 5, 1), TSaturdayEra::kEverySaturday}};

// The exchange: half-day Saturday sessions from the reopening in 1949;
// third Saturdays closed from 1972-11-18, second ones instead from
// 1983-08-13, second and third from 1986-08-09; the last Saturday session
// 1989-01-28, every Saturday closed from 1989-02-04 (Nikkei Inc., 日経平均
// クイズ08, 2016-08: the exchange's own trading data).
constexpr TSaturdayEra kExchangeSaturdays[] = {{Day(1972, 11, 18), kThird},
                                               {Day(1983, 8, 13), kSecond},
                                               {Day(1986, 8, 9), kSecond | kThird},
                                               {Day(1989, 2, 4), TSaturdayEra::kEverySaturday}};

const TInstitutionRules kRules[] = {
    {{}, {}, {}, {}, {}},
    {kBankClosures,
     {},
     {TClosedReasonKind::BankHoliday, "bank_holiday", "銀行休業日", "bank holiday", kBankingOrder},
     {},
     kBankSaturdays},
    {kGovernmentClosures,
     {},
     {TClosedReasonKind::GovernmentHoliday, "government_holiday", "行政機関の休日",
      "government holiday", kAdministrativeAct},
     kGovernmentSources,
     kGovernmentSaturdays},
    {kExchangeClosures,
     kExchangeDays,
     {TClosedReasonKind::MarketHoliday, "market_holiday", "休業日", "market holiday", kExchange},
     {},
     kExchangeSaturdays},
};

}  // namespace

const TInstitutionRules& RulesOf(TInstitution Institution) noexcept {
  return kRules[static_cast<std::size_t>(Institution)];
}

TClosedReason YearReasonIn(const TInstitutionRules& Rules, int Year) noexcept {
  TClosedReason reason = Rules.YearReason;
  for (const TYearSource& source : Rules.YearSources) {
    if (source.FirstYear <= Year) reason.Source = source.Source;
  }
  return reason;
}

std::vector<TDayNumber> EraSaturdays(std::span<const TSaturdayEra> Eras) {
  std::vector<TDayNumber> days;
  for (std::size_t i = 0; i + 1 < Eras.size(); ++i) {
    const TDayNumber first = Eras[i].First, end = Eras[i + 1].First;
    const chr::weekday firstWeekday{SysDay(first)};
    // The era's first Saturday, then every seventh day.
    for (TDayNumber day = first + static_cast<TDayNumber>((chr::Saturday - firstWeekday).count());
         day < end; day += 7) {
      const unsigned week = (static_cast<unsigned>(CivilDay(day).day()) - 1) / 7;  // [0, 4]
      if (Eras[i].Weeks >> week & 1) days.push_back(day);
    }
  }
  return days;
}

}  // namespace calendar
