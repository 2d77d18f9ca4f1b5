// The module against the native command line, which cli.agreement holds to
// the library: every day of 1949..2150 under each calendar, with its
// reasons and holiday names, by the rules and under an official list that
// moves a day.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import * as shunshu from "../index.js";
import { cli, haveCli } from "./cli.mjs";

const { BusinessCalendar, dayNumber, fromDayNumber, holidayNameDays } = shunshu;
const officialUrl = new URL("../../conformance/official-moved.csv", import.meta.url);
const first = dayNumber("1949-01-01");
const last = dayNumber("2150-12-31");
const everyDay = Int32Array.from({ length: last - first + 1 }, (_, i) => first + i);

// What the module lacks today, by what a test needs.
const lacks = {
  calendar: "no government or exchange calendar yet",
  official: "no official list yet",
  reasons: "no closedReasons yet",
};

// The closed days shunshu-cli gives: date -> { keys, name, englishName }.
function closedDays(calendar, official) {
  const args = ["business", "closed", "1949-01-01", "2151-01-01", "--calendar", calendar, "--format", "json"];
  if (official) args.push("--official", fileURLToPath(officialUrl));
  return new Map(JSON.parse(cli(...args)).map((day) => [day.date, {
    keys: [...(day.holiday === null ? [] : ["holiday"]), ...(day.weekend ? ["weekend"] : []),
      ...(day.closure ? [day.closure.key] : []), ...(day.closed_file ? ["closed"] : [])],
    name: day.holiday, englishName: day.holiday_en,
  }]));
}

function calendarOptions(calendar, official) {
  const options = calendar === "banks" ? { banks: true } : calendar === "national" ? {} : { calendar };
  if (official) options.official = shunshu.readOfficial(readFileSync(officialUrl));
  return options;
}

for (const official of [false, true]) {
  const list = official ? "official-moved.csv" : "the rules";
  for (const calendar of ["national", "banks", "government", "exchange"]) {
    const skip = !haveCli || (official && lacks.official) ||
      (!["national", "banks"].includes(calendar) && lacks.calendar);
    test(`every day of 1949..2150 as shunshu-cli has it, ${calendar}, ${list}`, { skip }, () => {
      const closed = closedDays(calendar, official);
      const business = new BusinessCalendar(calendarOptions(calendar, official));
      const flags = business.isBusinessDays(everyDay);
      const got = [];
      for (let i = 0; i < everyDay.length; ++i) if (!flags[i]) got.push(fromDayNumber(everyDay[i]));
      assert.deepEqual(got, [...closed.keys()]);
    });
    test(`the reasons of every closed day as shunshu-cli has them, ${calendar}, ${list}`,
      { skip: skip || lacks.reasons }, () => {
        const business = new BusinessCalendar(calendarOptions(calendar, official));
        for (const [date, { keys }] of closedDays(calendar, official)) {
          assert.deepEqual(business.closedReasons(date).map((r) => r.key), keys, date);
        }
      });
  }
  test(`the holidays' names of 1949..2150 as shunshu-cli has them, ${list}`,
    { skip: !haveCli || (official && lacks.official) }, () => {
      const closed = closedDays("national", official);
      const options = official ? { official: calendarOptions("national", true).official } : {};
      for (const [lang, field] of [["ja", "name"], ["en", "englishName"]]) {
        const names = holidayNameDays(everyDay, { ...options, lang });
        for (let i = 0; i < everyDay.length; ++i) {
          const date = fromDayNumber(everyDay[i]);
          assert.equal(names[i], closed.get(date)?.[field] ?? null, `${date} ${lang}`);
        }
      }
    });
}
