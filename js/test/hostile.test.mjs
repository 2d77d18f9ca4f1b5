// Callers that work against the module: options and dates whose getters
// call it back, calendars made faster than the collector frees them, arrays
// near the module's limits, and instants before 1970.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  BusinessCalendar, dayNumber, holidayName, holidayOn, holidays, isHoliday, isHolidayDays, japanDate, nextHoliday,
  previousHoliday, readOfficial,
} from "../index.js";

// Grows the module's buffer past anything it held before, so that memory a
// call took before the getter ran would be freed under it.
let growth = 1 << 20;
function growModule() {
  growth += 1 << 18;
  isHolidayDays(new Int32Array(growth).fill(20819));
}
const reentrant = (value) => ({ get formula() { growModule(); return value; } });
const proxy = new Proxy({}, {
  get(_, key) { growModule(); return key === "formula" ? "new" : undefined; },
  ownKeys() { growModule(); return []; },
});

test("options and dates whose getters call the module leave it answering right", () => {
  const calls = [
    ["holidayOn", () => holidayOn("2019-05-06", reentrant("new")).name, "振替休日"],
    ["holidayOn, a Proxy", () => holidayOn("2019-05-06", proxy).name, "振替休日"],
    ["isHoliday", () => isHoliday("2019-05-06", reentrant("new")), true],
    ["holidayName", () => holidayName("2019-05-06", proxy), "振替休日"],
    ["holidays", () => holidays(2019, reentrant("previous")).length, 22],
    ["nextHoliday", () => nextHoliday("2019-05-05", { ...reentrant("new"), count: 2 }).map((h) => h.date),
      ["2019-05-06", "2019-07-15"]],
    ["previousHoliday", () => previousHoliday("2019-05-07", proxy).date, "2019-05-06"],
    ["isHolidayDays", () => [...isHolidayDays([20819, 20820], reentrant("new"))], [1, 0]],
    ["incompleteYears", () => readOfficial("2030/5/7,特別の休日\n").incompleteYears(reentrant("new")),
      [{ year: 2030, listed: 1, rules: 19 }]],
    ["a date's fields", () => holidayOn({ year: 2019, get month() { growModule(); return 5; }, day: 6 }).name, "振替休日"],
    ["a calendar", () => new BusinessCalendar({ ...reentrant("new"), closed: [{ year: 2027, get month() { growModule(); return 1; }, day: 5 }] })
      .businessDaysBetween("2027-01-01", "2027-01-10"), 4],
    ["a day array", () => [...new BusinessCalendar().isBusinessDays(new Proxy([20819, 20822], {
      get(target, key) { if (key === "1") growModule(); return target[key]; },
    }))], [0, 1]],
  ];
  const closed = Array.from({ length: 300 }, (_, i) => new Date((20000 + 3 * i) * 864e5));
  const count = () => new BusinessCalendar({ closed }).businessDaysBetween("2027-01-01", "2028-01-01");
  const wantCount = count();
  for (const [tag, call, want] of calls) {
    assert.deepEqual(call(), want, tag);
    // Calls that allocate in the module, of many sizes: memory written
    // after it was freed breaks them.
    assert.equal(holidayOn("2027-01-01").name, "元日", `after: ${tag}`);
    assert.equal(holidays("1949-01-01", "2150-12-31").length, 3317, `after: ${tag}`);
    assert.equal(nextHoliday("2027-01-01", { count: 40 }).length, 40, `after: ${tag}`);
    assert.equal(count(), wantCount, `after: ${tag}`);
    assert.deepEqual([...isHolidayDays(new Int32Array(100000).fill(20819))].slice(0, 2), [1, 1], `after: ${tag}`);
  }
});

test("a getter that disposes the calendar it is an argument of gets a TypeError", () => {
  const calendar = new BusinessCalendar();
  const date = { year: 2027, get month() { calendar.dispose(); return 1; }, day: 4 };
  assert.throws(() => calendar.isBusinessDay(date), { name: "TypeError", message: /disposed/ });
});

test("calendars made in a loop do not run the module out of memory, disposed or not", () => {
  const days = Int32Array.from({ length: 1000 }, (_, i) => 20000 + i);
  const ends = days.map((d) => d + 30);
  for (let i = 0; i < 400; ++i) {
    const calendar = new BusinessCalendar({ calendar: "banks" });
    assert.equal(calendar.businessDaysBetweenDays(days, ends)[0], 20, `calendar ${i}`);
  }
  // Single calls, enough for the library to build a calendar's tables.
  for (let i = 0; i < 500; ++i) {
    const calendar = new BusinessCalendar({ calendar: "exchange" });
    for (let k = 1; k <= 12; ++k) calendar.isBusinessDay({ year: 2027, month: k, day: 4 });
    assert.equal(calendar.businessDaysBetween("1950-01-01", "2140-01-01") > 40000, true, `calendar ${i}`);
  }
  for (let i = 0; i < 400; ++i) {
    const calendar = new BusinessCalendar();
    calendar.isBusinessDays(days);
    if (i % 2 === 0) calendar.dispose(); else calendar[Symbol.dispose]();
  }
  // A calendar pushed out of the few the module keeps tables for answers the same.
  const first = new BusinessCalendar({ calendar: "government" });
  const before = [...first.businessDaysBetweenDays(days, ends)];
  for (let i = 0; i < 20; ++i) new BusinessCalendar().businessDaysBetweenDays(days, ends);
  assert.deepEqual([...first.businessDaysBetweenDays(days, ends)], before);
});

test("a disposed calendar refuses every call, and dispose twice is no error", () => {
  const calendar = new BusinessCalendar();
  calendar.dispose();
  calendar.dispose();
  for (const call of [() => calendar.isBusinessDay("2027-01-04"), () => calendar.advance("2027-01-04", 1),
    () => calendar.businessDaysBetweenDays([0], [1]), () => calendar.closedReasons("2027-01-04")]) {
    assert.throws(call, { name: "TypeError", message: "the BusinessCalendar is disposed" });
  }
});

test("a count into out of 7e7 pairs stays within the module's memory", () => {
  // 280 MB of answers: more than the module's 256 MB, were they kept in it.
  const n = 7e7;
  const days = new Int32Array(n).fill(dayNumber("2027-01-01"));
  const out = new Int32Array(n).fill(-1);
  const calendar = new BusinessCalendar();
  assert.equal(calendar.businessDaysBetweenDays(days, days, out), out);
  assert.deepEqual([out[0], out[n - 1], out.indexOf(-1)], [0, 0, -1]);
  assert.equal(calendar.businessDaysBetween("2027-01-01", "2028-01-01"), 245);
});

test("an instant before 1970 is read on its date in Japan (the division floors)", () => {
  for (const [instant, date] of [
    ["1969-01-01T12:00:00+09:00", "1969-01-01"], ["1969-12-31T15:00:00Z", "1970-01-01"],
    ["1969-12-31T14:59:59.999Z", "1969-12-31"], ["1948-07-20T00:00:00+09:00", "1948-07-20"],
  ]) {
    const d = new Date(instant);
    assert.equal(japanDate(d), date, instant);
    assert.equal(dayNumber(d), Date.parse(date) / 864e5, instant);
  }
  assert.equal(holidayOn(new Date("1969-01-01T12:00:00+09:00")).date, "1969-01-01");
  assert.equal(isHoliday(new Date("1969-01-01T12:00:00+09:00")), true);
  assert.equal(isHoliday(new Date("1969-01-02T00:30:00+09:00")), false);
  assert.equal(new BusinessCalendar().isBusinessDay(new Date("1969-01-01T12:00:00+09:00")), false);
});
