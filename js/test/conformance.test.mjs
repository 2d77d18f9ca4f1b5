// The shared table of cases (conformance/cases.json), row by row.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import * as shunshu from "../index.js";

const {
  BusinessCalendar, EquinoxError, holidayName, holidayOn, holidays, nextHoliday, previousHoliday,
} = shunshu;

const folder = new URL("../../conformance/", import.meta.url);
const { cases } = JSON.parse(readFileSync(new URL("cases.json", folder), "utf8"));

// The table's roll names are Python's; the module's are camelCase.
const camel = (name) => name.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());

function holidayOptions(options) {
  const out = {};
  if ("formula" in options) out.formula = options.formula;
  if ("official" in options) {
    // The list's bytes as downloaded, read by the module's own reader.
    out.official = shunshu.readOfficial(readFileSync(new URL(options.official, folder)));
  }
  return out;
}

function calendarOf(options) {
  const out = holidayOptions(options);
  for (const name of ["calendar", "weekend", "closed", "open"]) if (name in options) out[name] = options[name];
  return new BusinessCalendar(out);
}

const fromHoliday = (h) => h === null ? null : {
  name: h.name, name_en: h.englishName, kind: h.kind, substitute_for: h.substituteFor,
  provisional: h.provisional,
};

function answer(row) {
  const options = row.options ?? {};
  const roll = camel(options.roll ?? "following");
  switch (row.query) {
    case "holiday": return fromHoliday(holidayOn(row.date, holidayOptions(options)));
    case "holiday_name":
      return holidayName(row.date, { ...holidayOptions(options), lang: options.lang ?? "ja" });
    case "holidays_in": return holidays(row.year, holidayOptions(options)).map((h) => h.date);
    case "next":
    case "previous": {
      const find = row.query === "next" ? nextHoliday : previousHoliday;
      if (!("count" in row)) return find(row.date, holidayOptions(options))?.date ?? null;
      return find(row.date, { ...holidayOptions(options), count: row.count }).map((h) => h.date);
    }
    case "is_business": return calendarOf(options).isBusinessDay(row.date);
    case "closed_reasons": return calendarOf(options).closedReasons(row.date).map((r) => r.key);
    case "adjust": return calendarOf(options).adjust(row.date, roll);
    case "advance": return calendarOf(options).advance(row.date, row.count, roll);
    case "count": return calendarOf(options).businessDaysBetween(row.from, row.to);
    default: throw new Error(`unknown query ${row.query}`);
  }
}

// Whether an error is of one of the table's kinds, as far as the module's
// classes tell: an EquinoxError for an equinox, a RangeError for the others
// (or a TypeError for a name it does not know).
const isKind = {
  bad_date: (e) => e instanceof RangeError && !(e instanceof EquinoxError),
  out_of_range: (e) => e instanceof RangeError && !(e instanceof EquinoxError),
  equinox: (e) => e instanceof EquinoxError,
  no_business_day: (e) => e instanceof RangeError && !(e instanceof EquinoxError),
  unknown_name: (e) => (e instanceof RangeError || e instanceof TypeError) && !(e instanceof EquinoxError),
};

for (const row of cases) {
  test(row.tag, { skip: row.skip?.js ?? false }, () => {
    if ("error" in row) {
      assert.throws(() => answer(row), isKind[row.error]);
    } else {
      assert.deepEqual(answer(row), row.expect);
    }
  });
}
