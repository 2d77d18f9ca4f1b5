// The declarations (index.d.ts) against the runtime: compiled by
// test/package.mjs with tsc --strict in a fresh project, then run. Every
// function is called with each documented form, and each refused form is
// an @ts-expect-error line that also throws when it runs.
import {
  BusinessCalendar, EquinoxError, OfficialList, dayNumber, fromDayNumber, holidayName, holidayNameDays, holidayOn, holidays,
  institutions, isHoliday, isHolidayDays, japanDate, lastAnnouncedYear, localDate, nextHoliday, previousHoliday,
  readOfficial, ready,
  type ClosedReason, type CountOptions, type DateInput, type DayNumbers, type Holiday, type IncompleteYear, type Institution,
} from "shunshu";

await ready;
const results: unknown[] = [];
const use = (value: unknown): void => { results.push(value); };
function refused(call: () => unknown): void {
  try {
    call();
  } catch {
    return;
  }
  throw new Error(`accepted at run time what the declarations refuse: ${call}`);
}

const dates: DateInput[] = ["2027-01-01", "2027/1/1", { year: 2027, month: 1, day: 1 }, new Date(),
  { epochMilliseconds: Date.now() }];
for (const d of dates) {
  const h: Holiday | null = holidayOn(d, { formula: "new", localDate: false });
  const b: boolean = isHoliday(d, { formula: "previous" });
  const n: string | null = holidayName(d, { lang: "en" });
  const day: number = dayNumber(d, { localDate: true });
  use([h, b, n, day]);
}
const official: OfficialList = readOfficial("国民の祝日・休日月日,国民の祝日・休日名称\n2027/1/1,元日\n");
const bytes = new TextEncoder().encode("2027/1/1,元日\n");
use([readOfficial(bytes), readOfficial(bytes.buffer)]);
const days: readonly { date: string; name: string }[] = official.days;
const years: number = official.firstYear + official.lastYear;
const short: readonly IncompleteYear[] = official.incompleteYears({ formula: "new" });
const shortCount: number = official.incompleteYears()[0].rules - short[0].listed;
const year: Holiday[] = holidays(2027, { official });
const span: Holiday[] = holidays("2027-01-01", "2027-12-31", { formula: "ephemeris" });
const next: Holiday | null = nextHoliday();
const nextOf: Holiday | null = nextHoliday(null, { formula: "new" });
const options: CountOptions = { count: 3 };
const three: Holiday[] = nextHoliday("2027-01-01", { count: 3 });
const either: Holiday | Holiday[] | null = nextHoliday("2027-01-01", options);
const eitherBefore: Holiday | Holiday[] | null = previousHoliday("2027-01-01", options);
use([either, eitherBefore]);
const before: Holiday[] = previousHoliday("2027-01-01", { ...options, count: 3 });
const last: Holiday | null = previousHoliday(new Date());
use([days, years, short, shortCount, year, span, next, nextOf, three, before, last, lastAnnouncedYear, japanDate(), localDate(new Date())]);

const numbers: DayNumbers[] = [new Int32Array([20819]), [20819], new Float64Array([20819]), new Uint16Array([20819])];
for (const d of numbers) {
  const flags: Uint8Array = isHolidayDays(d, { formula: "new", official });
  const names: (string | null)[] = holidayNameDays(d, { lang: "ja" });
  use([flags, names, fromDayNumber(20819)]);
}

const kinds: readonly Institution[] = institutions;
for (const calendar of kinds) {
  const c = new BusinessCalendar({ calendar, weekend: ["Sat", "Sun"], closed: ["2027-01-05", ["2027-02-01", "2027-02-03"]],
    open: [new Date()], formula: "new", official });
  const reasons: ClosedReason[] = c.closedReasons("2027-01-01", { localDate: false });
  use([reasons.map((r) => [r.key, r.name, r.englishName, r.source?.key]), c.options.calendar, c.options.official]);
  use([c.isBusinessDay("2027-01-04"), c.adjust("2027-01-01", "modifiedFollowing", { localDate: true }),
    c.advance("2027-01-01", 3, "preceding"), c.businessDaysBetween("2027-01-01", "2027-02-01", { localDate: true }),
    c.businessDays("2027-01-01", "2027-01-10")]);
  const bulk: Int32Array = c.advanceDays(new Int32Array([20819]), [1]);
  const between: Int32Array = c.businessDaysBetweenDays([20819], [20900], new Int32Array(1));
  use([bulk, between, c.isBusinessDays([20819]), c.adjustDays([20819], "following")]);
  c.dispose();
}
use(new BusinessCalendar({ banks: true }).options.banks);
try {
  isHoliday("2301-03-20");
} catch (e) {
  use(e instanceof EquinoxError);
}

// @ts-expect-error: an array-like is no array of day numbers
refused(() => isHolidayDays({ length: 1, 0: 20819 }));
// @ts-expect-error: a DataView is no typed array of day numbers
refused(() => isHolidayDays(new DataView(new ArrayBuffer(4))));
// @ts-expect-error: a number is no date
refused(() => isHoliday(20819));
// @ts-expect-error: an unknown formula
refused(() => isHoliday("2027-01-01", { formula: "old" }));
// @ts-expect-error: an unknown option
refused(() => holidayOn("2027-01-01", { formla: "new" }));
// @ts-expect-error: an unknown calendar
refused(() => new BusinessCalendar({ calendar: "post" }));
// @ts-expect-error: an unknown roll
refused(() => new BusinessCalendar().adjust("2027-01-01", "forward"));
// @ts-expect-error: count is a number
refused(() => new BusinessCalendar().advance("2027-01-01", "1"));
// @ts-expect-error: lang is "ja" or "en"
refused(() => holidayName("2027-01-01", { lang: "fr" }));
// @ts-expect-error: an OfficialList comes from readOfficial
refused(() => new OfficialList());
// @ts-expect-error: incompleteYears takes a formula set's name
refused(() => official.incompleteYears({ formula: "old" }));
// @ts-expect-error: readOfficial takes bytes or text
refused(() => readOfficial(5));
// @ts-expect-error: localDate is a boolean
refused(() => isHoliday(new Date(), { localDate: 1 }));
console.log(JSON.stringify(results.length));
