// Japan's national holidays and business days: the Shunshu calendar library
// compiled to WebAssembly, with this thin wrapper over it.
//
//   import { isHoliday, holidayOn, BusinessCalendar } from "shunshu";
//   holidayOn("2027/1/1").name        // "元日"
//   isHoliday(new Date())             // today's date in Japan
//
// A Date is an instant: the answer is for its date in Japan (UTC+9), whatever
// the machine's time zone. A string ("2027-01-01", "2027/1/1"), a
// {year, month, day} or a Temporal.PlainDate is that calendar date;
// localDate(date), or the option {localDate: true}, reads a Date by its
// local calendar date instead.
import { wasmBase64 } from "./dist/wasm.js";

const kMsPerDay = 86400000;
const kJapanOffsetMs = 9 * 3600000;
const kFirstDay = -719162; // 0001-01-01
const kLastDay = 2932896; // 9999-12-31
const kNoDay = -2147483648;
const kFormulas = { previous: 0, new: 1, ephemeris: 2 };
const kKinds = ["national", "substitute", "citizens", "listed"];
const kListedKind = kKinds.indexOf("listed");
const kRolls = {
  following: 0, preceding: 1, modifiedFollowing: 2, modifiedPreceding: 3,
  modified_following: 2, modified_preceding: 3,
};
const kDayNames = ["sun", "mon", "tue", "wed", "thu", "fri", "sat"];
const kFullDayNames = ["sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"];

/** Thrown where a day needs an equinox day that the formula set cannot give. */
export class EquinoxError extends Error {
  constructor(message) {
    super(message);
    this.name = "EquinoxError";
  }

  // An EquinoxError of the package's other entry (import and require in one
  // node process load one each) is one too.
  static [Symbol.hasInstance](value) {
    return value instanceof Error && value.name === "EquinoxError";
  }
}

// The module.

function decodeBase64(text) {
  if (typeof Buffer === "function") {
    const b = Buffer.from(text, "base64");
    return new Uint8Array(b.buffer, b.byteOffset, b.byteLength);
  }
  const bin = atob(text);
  const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; ++i) out[i] = bin.charCodeAt(i);
  return out;
}

let memory;
let heapBuffer = null;
let u8 = null;
let i32 = null;

function views() {
  if (memory.buffer !== heapBuffer) {
    heapBuffer = memory.buffer;
    u8 = new Uint8Array(heapBuffer);
    i32 = new Int32Array(heapBuffer);
  }
}

const imports = {
  env: { emscripten_notify_memory_growth() { heapBuffer = null; } },
  wasi_snapshot_preview1: {
    proc_exit(code) { throw new Error(`shunshu: the WebAssembly module exited with status ${code}`); },
  },
};
// The module's exports; until it is instantiated, an object whose every
// property throws.
let w = new Proxy({}, {
  get() {
    throw new Error("shunshu: the WebAssembly module is not loaded yet: await ready before the first call");
  },
});

function start(instance) {
  w = instance.exports;
  memory = w.memory;
  w._initialize();
  lastAnnouncedYear = w.ss_last_announced_year();
  for (let i = 0, size; (size = w.ss_institution_size(i)) > 0; ++i) {
    kInstitutions.push(text(w.ss_institution_name(i), size));
  }
  institutions = Object.freeze([...kInstitutions]);
}

// Compiles and instantiates the module on this thread, so that the entry
// needs no top-level await (which a bundle of a CommonJS project cannot
// hold) and answers from its first call. A browser's main thread may refuse
// that for a module past its limit, with a RangeError: then it compiles in
// the background, and the calls throw until the promise this gives
// resolves.
function begin(bytes) {
  let module;
  try {
    module = new WebAssembly.Module(bytes);
    start(new WebAssembly.Instance(module, imports));
    return Promise.resolve();
  } catch (e) {
    if (!(e instanceof RangeError)) throw e;
  }
  return (module ? WebAssembly.instantiate(module, imports) : WebAssembly.instantiate(bytes, imports).then((r) => r.instance))
    .then(start);
}

// Made on the first text read: a TextDecoder costs 0.1 ms to make.
let utf8 = null;
function text(ptr, size) {
  views();
  utf8 ??= new TextDecoder();
  return utf8.decode(u8.subarray(ptr, ptr + size));
}
// The names by number, Japanese or English ("en"), read from the module on
// the first call that gives a name.
let names = null;
let englishNames = null;
function nameTable(lang) {
  if (names === null) {
    const ja = [];
    const en = [];
    for (let i = 0, n = w.ss_name_count(); i < n; ++i) {
      ja.push(text(w.ss_name(i), w.ss_name_size(i)));
      en.push(text(w.ss_english_name(i), w.ss_english_name_size(i)));
    }
    names = ja;
    englishNames = en;
  }
  return lang === "en" ? englishNames : names;
}
/** The last year whose equinox days are announced; later ones are provisional. */
export let lastAnnouncedYear;

// The institutions' names, as the library gives them: "national", "banks", ...
const kInstitutions = [];
/** The calendars a BusinessCalendar can follow: "national", "banks", "government", "exchange". */
export let institutions;

/**
 * Resolves when the module can answer: at once wherever it compiles on the
 * importing thread, which node and the current browsers allow.
 */
export const ready = begin(decodeBase64(wasmBase64));

function fail() {
  const kind = w.ss_error_kind();
  const ptr = w.ss_error_message();
  views();
  let end = ptr;
  while (u8[end] !== 0) ++end;
  const message = text(ptr, end - ptr);
  if (kind === 1) throw new RangeError(message);
  if (kind === 2) throw new EquinoxError(message);
  if (kind === 3) {
    throw new RangeError(`the WebAssembly module's memory (256 MB) ran out: ${message}; ` +
      "dispose() calendars no longer needed, or pass smaller arrays");
  }
  throw new Error(message);
}

// Dates in.

function describe(value) {
  if (value === null) return "null";
  if (typeof value === "number") return `the number ${value}`;
  if (typeof value === "string") return `the string ${JSON.stringify(value.length > 40 ? `${value.slice(0, 40)}...` : value)}`;
  if (typeof value === "object") return value.constructor?.name ?? "object";
  return typeof value;
}

// A Date, also one of another realm (a frame's, a vm context's).
function isDate(value) {
  if (value instanceof Date) return true;
  if (typeof value !== "object" || value === null || Object.prototype.toString.call(value) !== "[object Date]") return false;
  try {
    Date.prototype.getTime.call(value);
    return true;
  } catch {
    return false;
  }
}

function dayOf(year, month, day) {
  // Integers past int32 would wrap on their way into the module.
  for (const v of [year, month, day]) {
    if (!(v >= -2147483648 && v <= 2147483647)) {
      throw new RangeError(`invalid date: year ${year}, month ${month}, day ${day} is outside 0001-01-01..9999-12-31`);
    }
  }
  const n = w.ss_day(year, month, day);
  if (n === kNoDay) fail();
  return n;
}

function japanDayOfInstant(ms) {
  return Math.floor((ms + kJapanOffsetMs) / kMsPerDay);
}

function dayOfDate(date, local) {
  const ms = Date.prototype.getTime.call(date);
  if (ms !== ms) throw new RangeError("invalid Date (its time is NaN)");
  if (local) {
    const d = new Date(ms);
    return dayOf(d.getFullYear(), d.getMonth() + 1, d.getDate());
  }
  return dayOfInstant(ms);
}

// The day in Japan of an instant, ms since 1970 in UTC.
function dayOfInstant(ms) {
  const day = japanDayOfInstant(ms);
  if (day < kFirstDay || day > kLastDay) {
    throw new RangeError(`the instant ${new Date(ms).toISOString()} is on a date outside 0001-01-01..9999-12-31 in Japan`);
  }
  return day;
}

const kIsoDate = /^(\d{4})-(\d{2})-(\d{2})$/;
const kSlashDate = /^(\d{4})\/(\d{1,2})\/(\d{1,2})$/;

function dayOfString(value) {
  const m = kIsoDate.exec(value) ?? kSlashDate.exec(value);
  if (m === null) {
    throw new RangeError(`invalid date ${JSON.stringify(value)}: expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D`);
  }
  return dayOf(+m[1], +m[2], +m[3]);
}

function dayOfFields(value) {
  const calendar = value.calendarId ?? (typeof value.calendar === "string" ? value.calendar : value.calendar?.id);
  if (calendar !== undefined && calendar !== "iso8601") {
    // A Temporal.PlainDate of another calendar is the same day in ISO's.
    if (typeof value.withCalendar !== "function") {
      throw new RangeError(`a date of the ${calendar} calendar with no withCalendar("iso8601"): expected an ISO 8601 date`);
    }
    value = value.withCalendar("iso8601");
  }
  const { year, month, day } = value;
  for (const [key, v] of [["year", year], ["month", month], ["day", day]]) {
    if (!Number.isInteger(v)) throw new TypeError(`the date's ${key} must be an integer, got ${describe(v)}`);
  }
  return dayOf(year, month, day);
}

function toDay(value, local = false) {
  if (isDate(value)) return dayOfDate(value, local);
  if (typeof value === "string") return dayOfString(value);
  if (typeof value === "object" && value !== null) {
    // A Temporal.ZonedDateTime or Temporal.Instant is an instant, as a Date is.
    if (typeof value.epochMilliseconds === "number" && ("timeZoneId" in value || !("year" in value))) {
      if (!local) return dayOfInstant(value.epochMilliseconds);
      // Its own wall-clock date for a ZonedDateTime; an Instant's local one.
      return typeof value.toPlainDate === "function" ? dayOfFields(value.toPlainDate())
        : dayOfDate(new Date(value.epochMilliseconds), true);
    }
    if ("year" in value) return dayOfFields(value);
  }
  throw new TypeError(
    `expected a Date, a date string, {year, month, day} or a Temporal date, got ${describe(value)}`);
}

// The options a function takes, read once each into a plain object before
// anything touches the module's memory: a getter or a Proxy may call the
// module itself. An option the function does not take is refused.
function optionsOf(options, allowed) {
  if (options === undefined) return {};
  if (typeof options !== "object" || options === null) {
    throw new TypeError(`options must be an object, got ${describe(options)}`);
  }
  for (const key of Object.keys(options)) {
    if (!allowed.includes(key)) {
      throw new TypeError(`unknown option ${JSON.stringify(key)}: expected ${allowed.map((k) => JSON.stringify(k)).join(", ")}`);
    }
  }
  const read = {};
  for (const key of allowed) read[key] = options[key];
  if (read.localDate !== undefined && typeof read.localDate !== "boolean") {
    throw new TypeError(`localDate must be a boolean, got ${describe(read.localDate)}`);
  }
  if (read.official !== undefined && !(read.official instanceof OfficialList)) {
    throw new TypeError(`official must be an OfficialList (from readOfficial), got ${describe(read.official)}`);
  }
  return read;
}

const kDateOptions = ["localDate"];
const kHolidayOptions = ["formula", "official", "localDate"];

function formulaOf(options) {
  const formula = options.formula;
  if (formula === undefined) return 2;
  if (typeof formula !== "string") throw new TypeError(`formula must be a string, got ${describe(formula)}`);
  const number = kFormulas[formula];
  if (number === undefined || !Object.hasOwn(kFormulas, formula)) {
    throw new RangeError(`unknown formula ${JSON.stringify(formula)}: expected "ephemeris", "new" or "previous"`);
  }
  return number;
}

function dayFromOptions(date, options) {
  return toDay(date, options.localDate === true);
}

// The module's calendar of holidays for the options' formula and official
// list; 0 for the rules alone, which the calls below answer faster by their
// own paths.
function listedOf(options, formula) {
  return options.official === undefined ? 0 : options.official[kListedCalendar](formula);
}
function holidaysOf(options, formula) {
  return listedOf(options, formula) || w.ss_rules_calendar(formula);
}

/** The calendar date of a day number (days since 1970-01-01), "YYYY-MM-DD". */
export function fromDayNumber(day) {
  if (!Number.isInteger(day)) throw new TypeError(`a day number must be an integer, got ${describe(day)}`);
  if (day < kFirstDay || day > kLastDay) throw new RangeError(`day number ${day} is outside 0001-01-01..9999-12-31`);
  return isoOf(w.ss_civil(day));
}

// "01" to "31".
const kTwoDigits = Array.from({ length: 32 }, (_, i) => String(i).padStart(2, "0"));

// "YYYY-MM-DD" of a year, month and day, or of them packed as ss_civil packs them.
function iso(year, month, day) {
  return `${year >= 1000 ? year : String(year).padStart(4, "0")}-${kTwoDigits[month]}-${kTwoDigits[day]}`;
}
function isoOf(packed) {
  return iso(packed >> 9, (packed >> 5) & 15, packed & 31);
}

/** The day number (days since 1970-01-01, as Date.UTC / 86400000) of any accepted date. */
export function dayNumber(date, options) {
  return dayFromOptions(date, optionsOf(options, kDateOptions));
}

/** The date of an instant in Japan (UTC+9), "YYYY-MM-DD"; now without an argument. */
export function japanDate(date = new Date()) {
  if (!isDate(date)) throw new TypeError(`japanDate takes a Date, got ${describe(date)}`);
  return fromDayNumber(dayOfDate(date, false));
}

/** A Date's local calendar date (getFullYear, getMonth, getDate), as {year, month, day}. */
export function localDate(date) {
  if (!isDate(date)) throw new TypeError(`localDate takes a Date, got ${describe(date)}`);
  const d = new Date(Date.prototype.getTime.call(date));
  if (d.getTime() !== d.getTime()) throw new RangeError("invalid Date (its time is NaN)");
  return { year: d.getFullYear(), month: d.getMonth() + 1, day: d.getDate() };
}

// Holidays.

// "YYYY-MM-DD" of the year, month and day at the at-th int32.
function isoAt(at) {
  return iso(i32[at], i32[at + 1], i32[at + 2]);
}

// A holiday record of ss_result() (Binding.cpp's Put), the at-th int32.
function holidayAt(at, ja, en) {
  const name = i32[at + 1];
  // A listed day keeps the list's name in both languages, even where the
  // table has the same Japanese name (a holiday the list moves).
  const listed = name < 0 || i32[at + 2] === kListedKind;
  return {
    date: isoAt(at + 9),
    name: listed ? text(i32[at + 5], i32[at + 6]) : ja[name],
    englishName: listed ? text(i32[at + 7], i32[at + 8]) : en[name],
    kind: kKinds[i32[at + 2]],
    substituteFor: i32[at + 3] === kNoDay ? null : isoAt(at + 12),
    provisional: i32[at + 4] !== 0,
  };
}

function results(count) {
  if (count < 0) fail();
  const at = w.ss_result() >> 2;
  const ja = nameTable("ja");
  const en = nameTable("en");
  views();
  const out = new Array(count);
  for (let i = 0; i < count; ++i) out[i] = holidayAt(at + 15 * i, ja, en);
  return out;
}

/** The holiday on a date, or null. */
export function holidayOn(date, options) {
  options = optionsOf(options, kHolidayOptions);
  const day = dayFromOptions(date, options);
  const formula = formulaOf(options);
  return results(w.ss_holiday_on(holidaysOf(options, formula), day))[0] ?? null;
}

// The codes of 1949..2150 as the module gives them, plus 1 (0: not yet
// asked), a block of 1024 days at a time, for the single-date calls.
const kCacheFirst = -7670; // 1949-01-01
const kCacheDays = 73779; // to 2150-12-31
const kBlock = 1024;
const cache = [new Uint8Array(kCacheDays), new Uint8Array(kCacheDays), new Uint8Array(kCacheDays)];
const ephemerisCodes = cache[2];

function fillBlock(formula, index) {
  const table = cache[formula];
  const start = index & ~(kBlock - 1);
  const count = Math.min(kBlock, kCacheDays - start);
  const days = new Int32Array(count);
  for (let i = 0; i < count; ++i) days[i] = kCacheFirst + start + i;
  const [inPtr, outPtr] = stage([days], count);
  if (w.ss_codes(formula, inPtr, outPtr, count, 0) < 0) fail();
  views();
  for (let i = 0; i < count; ++i) table[start + i] = u8[outPtr + i] + 1;
  return table[index];
}

// The holiday code of a day: 0 for none, otherwise the name's number plus 1.
function codeOf(formula, day) {
  const index = day - kCacheFirst;
  if (index >= 0 && index < kCacheDays) {
    const known = cache[formula][index];
    return (known !== 0 ? known : fillBlock(formula, index)) - 1;
  }
  const code = w.ss_code(formula, day);
  if (code < 0) fail();
  return code;
}

/** Whether a date is a holiday: national, substitute or citizens'. */
export function isHoliday(date, options) {
  if (options === undefined && date instanceof Date) {
    const day = Math.floor((date.getTime() + kJapanOffsetMs) / kMsPerDay);
    const index = day - kCacheFirst;
    if (index >= 0 && index < kCacheDays) {
      const known = ephemerisCodes[index];
      if (known !== 0) return known !== 1;
    }
    return codeOf(2, day >= kFirstDay && day <= kLastDay ? day : dayOfDate(date, false)) !== 0;
  }
  options = optionsOf(options, kHolidayOptions);
  const day = dayFromOptions(date, options);
  const formula = formulaOf(options);
  const listed = listedOf(options, formula);
  if (listed === 0) return codeOf(formula, day) !== 0;
  const r = w.ss_is_holiday(listed, day);
  if (r < 0) fail();
  return r === 1;
}

/** The holiday's name on a date ({lang: "ja"} 振替休日, {lang: "en"} Substitute Holiday), or null. */
export function holidayName(date, options) {
  options = optionsOf(options, [...kHolidayOptions, "lang"]);
  const lang = langOf(options);
  const day = dayFromOptions(date, options);
  const formula = formulaOf(options);
  if (options.official !== undefined) {
    const found = results(w.ss_holiday_on(listedOf(options, formula), day))[0];
    return found === undefined ? null : lang === "en" ? found.englishName : found.name;
  }
  const code = codeOf(formula, day);
  if (code === 0) return null;
  return nameTable(lang)[code - 1];
}

function langOf(options) {
  const lang = options.lang ?? "ja";
  if (typeof lang !== "string") throw new TypeError(`lang must be a string, got ${describe(lang)}`);
  if (lang !== "ja" && lang !== "en") {
    throw new RangeError(`unknown language ${JSON.stringify(lang)}: expected "ja" or "en"`);
  }
  return lang;
}

/** The holidays of a year, holidays(2026), or of from..to, both included. */
export function holidays(from, to, options) {
  let first;
  let last;
  if (typeof from === "number") {
    if (!Number.isInteger(from)) throw new TypeError(`a year must be an integer, got ${from}`);
    if (from < 1 || from > 9999) throw new RangeError(`year ${from} is outside 1..9999`);
    options = optionsOf(to, kHolidayOptions);
    first = dayOf(from, 1, 1);
    last = dayOf(from, 12, 31);
  } else {
    options = optionsOf(options, kHolidayOptions);
    if (to === undefined) throw new TypeError("holidays() takes a year, or a first and a last date");
    first = dayFromOptions(from, options);
    last = dayFromOptions(to, options);
  }
  const formula = formulaOf(options);
  return results(w.ss_holidays_between(holidaysOf(options, formula), first, last));
}

function neighbours(date, options, direction) {
  options = optionsOf(options, [...kHolidayOptions, "count"]);
  const day = date === undefined || date === null ? dayOfDate(new Date(), false) : dayFromOptions(date, options);
  const count = options.count;
  if (count !== undefined) {
    if (!Number.isInteger(count)) throw new TypeError(`count must be an integer, got ${describe(count)}`);
    if (count < 1 || count > 1e6) throw new RangeError(`count ${count} is outside 1..1000000`);
  }
  const formula = formulaOf(options);
  const found = results(w.ss_neighbours(holidaysOf(options, formula), day, count ?? 1, direction));
  return count === undefined ? found.at(direction > 0 ? 0 : -1) ?? null : found;
}

/** The first holiday after a date (today in Japan without one), or null; with {count}, a list. */
export function nextHoliday(date, options) {
  return neighbours(date, options, 1);
}

/** The last holiday before a date, or null; with {count}, the last count of them in date order, earliest first. */
export function previousHoliday(date, options) {
  return neighbours(date, options, -1);
}

// Bulk calls over day numbers.

function dayArray(days, what = "days") {
  if (days instanceof Int32Array) return days;
  if (Array.isArray(days) || (ArrayBuffer.isView(days) && !(days instanceof DataView))) {
    const n = days.length;
    if (n > kMostItems) throw new RangeError(`${what} has ${n} items, more than the ${kMostItems} a call takes`);
    const out = new Int32Array(n);
    for (let i = 0; i < n; ++i) {
      const v = days[i];
      if (typeof v !== "number" && typeof v !== "bigint") {
        throw new TypeError(`${what}[${i}] must be a day number (an integer), got ${describe(v)}`);
      }
      const day = Number(v);
      if (!Number.isInteger(day)) throw new TypeError(`${what}[${i}] must be a day number (an integer), got ${v}`);
      if (day < -2147483648 || day > 2147483647) throw new RangeError(`${what}[${i}] is not a day number: ${v}`);
      out[i] = day;
    }
    return out;
  }
  throw new TypeError(`${what} must be an Int32Array, another typed array or an array of day numbers, got ${describe(days)}`);
}

// The most items of a bulk call: their sizes in bytes stay within int32.
const kMostItems = 2 ** 31 - 1;

// Copies arrays into the module's buffer, with room for Out bytes after
// them; gives their addresses.
function stage(arrays, outBytes) {
  let bytes = outBytes;
  for (const a of arrays) bytes += a.length * 4;
  // The module's memory is at most 256 MB, and ss_buffer takes a uint32.
  if (bytes > 2 ** 28) throw new RangeError(`${bytes} bytes of arguments: more than the module's memory of 256 MB`);
  const ptr = w.ss_buffer(bytes);
  if (ptr === 0) fail();
  views();
  const at = [];
  let p = ptr;
  for (const a of arrays) {
    i32.set(a, p >> 2);
    at.push(p);
    p += a.length * 4;
  }
  at.push(p);
  return at;
}

// The bulk calls stage their arrays kStageItems items at a time (128 KB of
// each), so that the block the module reads stays in the second-level cache
// instead of megabytes streaming through memory and back, and the module's
// memory stays the same whatever the arrays' length.
const kStageItems = 1 << 15;

// Runs call(pointers, outPtr, count) over arrays (Int32Arrays of result's
// length) a block at a time, each block's answers going into result (a
// Uint8Array or an Int32Array) as soon as it is done. When a block fails,
// the call's error is that of the first day outside 0001..9999 from that
// block on, if there is one, and the block's own otherwise: the module
// checks all the days it is given before it looks any up.
function inBlocks(arrays, result, call) {
  const n = result.length;
  const size = result.BYTES_PER_ELEMENT;
  const block = Math.max(1, Math.min(n, kStageItems));
  const [base] = stage([], (arrays.length * 4 + size) * block);
  const pointers = arrays.map((_, k) => base + 4 * block * k);
  const outPtr = base + arrays.length * 4 * block;
  for (let i = 0; i < n; i += block) {
    const m = Math.min(block, n - i);
    views();
    for (let k = 0; k < arrays.length; ++k) i32.set(arrays[k].subarray(i, i + m), pointers[k] >> 2);
    if (call(pointers, outPtr, m) < 0) failFrom(arrays, i, block, base);
    views();
    const answers = size === 1 ? u8 : i32;
    result.set(answers.subarray(outPtr / size, outPtr / size + m), i);
  }
  return result;
}

// Throws the error of a bulk call whose block at First failed, its message
// the module's last: a day outside 0001..9999 from that block on comes first.
function failFrom(arrays, first, block, base) {
  for (const a of arrays) {
    for (let i = first; i < a.length; i += block) {
      const part = a.subarray(i, i + block);
      views();
      i32.set(part, base >> 2);
      if (w.ss_check_days(base, part.length) < 0) fail();
    }
  }
  fail();
}

function codes(days, options, flags) {
  days = dayArray(days);
  const formula = formulaOf(options);
  const listed = listedOf(options, formula);
  if (listed !== 0) {
    return inBlocks([days], new Uint8Array(days.length),
      ([inPtr], outPtr, count) => w.ss_is_holidays(listed, inPtr, outPtr, count));
  }
  return inBlocks([days], new Uint8Array(days.length),
    ([inPtr], outPtr, count) => w.ss_codes(formula, inPtr, outPtr, count, flags));
}

/** For each day number, 1 when it is a holiday, 0 when not. */
export function isHolidayDays(days, options) {
  return codes(days, optionsOf(options, ["formula", "official"]), 1);
}

/** For each day number, its holiday's name ({lang: "ja" | "en"}) or null. */
export function holidayNameDays(days, options) {
  options = optionsOf(options, ["formula", "official", "lang"]);
  const lang = langOf(options);
  if (options.official !== undefined) {
    days = dayArray(days);
    const flags = codes(days, options, 1);
    const formula = formulaOf(options);
    const listed = listedOf(options, formula);
    return Array.from(flags, (f, i) => {
      if (f === 0) return null;
      const found = results(w.ss_holiday_on(listed, days[i]))[0];
      return lang === "en" ? found.englishName : found.name;
    });
  }
  const table = nameTable(lang);
  return Array.from(codes(days, options, 0), (c) => (c === 0 ? null : table[c - 1]));
}

// The official list.

const kListedCalendar = Symbol("listed calendar");
const kNewList = Symbol("new list");
const listFinalizer = typeof FinalizationRegistry === "function"
  ? new FinalizationRegistry(({ list, listed }) => {
    for (const handle of listed) if (handle !== 0) w.ss_listed_calendar_free(handle);
    w.ss_official_free(list);
  })
  : null;

/**
 * The Cabinet Office's list of holidays, as readOfficial reads it: for each
 * year it names, its days are that year's holidays.
 */
export class OfficialList {
  #handle;
  #listed = [0, 0, 0];
  #days = null;

  constructor(token, handle) {
    if (token !== kNewList) throw new TypeError("an OfficialList comes from readOfficial(bytes or text)");
    this.#handle = handle;
    listFinalizer?.register(this, { list: handle, listed: this.#listed });
  }

  /** The list's days in date order, each {date: "YYYY-MM-DD", name}. */
  get days() {
    if (this.#days === null) {
      const count = w.ss_official_days(this.#handle);
      if (count < 0) fail();
      const at = w.ss_result() >> 2;
      views();
      const days = [];
      for (let i = 0; i < count; ++i) {
        const r = at + 3 * i;
        days.push(Object.freeze({ date: fromDayNumber(i32[r]), name: text(i32[r + 1], i32[r + 2]) }));
      }
      this.#days = Object.freeze(days);
    }
    return this.#days;
  }

  /** The first and the last year the list names a day of. */
  get firstYear() { return Number(this.days[0].date.slice(0, 4)); }
  get lastYear() { return Number(this.days.at(-1).date.slice(0, 4)); }

  /**
   * The years of the list that look incomplete against the rules of
   * {formula}, in order, each {year, listed, rules}: a year in which the
   * list names fewer than half as many days as the rules give, and its last
   * year when the list ends before the rules' last holiday of it.
   */
  incompleteYears(options) {
    const formula = formulaOf(optionsOf(options, ["formula"]));
    const count = w.ss_official_incomplete_years(formula, this.#handle);
    if (count < 0) fail();
    const at = w.ss_result() >> 2;
    views();
    const years = [];
    for (let i = 0; i < count; ++i) {
      const r = at + 3 * i;
      years.push(Object.freeze({ year: i32[r], listed: i32[r + 1], rules: i32[r + 2] }));
    }
    return years;
  }

  [kListedCalendar](formula) {
    if (this.#listed[formula] === 0) {
      const handle = w.ss_listed_calendar(formula, this.#handle);
      if (handle === 0) fail();
      this.#listed[formula] = handle;
    }
    return this.#listed[formula];
  }
}

/**
 * Reads the Cabinet Office's list of holidays (syukujitsu.csv) from the
 * file's bytes as downloaded (Shift_JIS or UTF-8: a Uint8Array, an
 * ArrayBuffer) or its text, as the command line's --official reads it.
 * Throws a RangeError naming the line for a malformed list.
 */
export function readOfficial(file) {
  let bytes;
  if (typeof file === "string") {
    bytes = new TextEncoder().encode(file);
  } else if (file instanceof Uint8Array) {
    bytes = file;
  } else if (file instanceof ArrayBuffer) {
    bytes = new Uint8Array(file);
  } else {
    throw new TypeError(`readOfficial takes the file's bytes (a Uint8Array or an ArrayBuffer) or its text, got ${describe(file)}`);
  }
  // The reader's own limit is 16 MiB; past the module's memory, no copy is tried.
  if (bytes.length > 2 ** 26) throw new RangeError(`an official list of ${bytes.length} bytes: the reader takes 16 MiB at most`);
  const ptr = w.ss_buffer(Math.max(1, bytes.length));
  if (ptr === 0) fail();
  views();
  u8.set(bytes, ptr);
  const handle = w.ss_official_read(ptr, bytes.length);
  if (handle === 0) fail();
  return new OfficialList(kNewList, handle);
}

// Business days.

function weekendMask(days) {
  if (typeof days === "string") days = [days];
  if (!Array.isArray(days)) throw new TypeError(`weekend must be an array of day names such as "Sat", got ${describe(days)}`);
  let mask = 0;
  for (const d of days) {
    if (typeof d !== "string") throw new TypeError(`weekend days are names such as "Sat", got ${describe(d)}`);
    const name = d.toLowerCase();
    let i = kDayNames.indexOf(name);
    if (i < 0) i = kFullDayNames.indexOf(name);
    if (i < 0) throw new RangeError(`unknown day ${JSON.stringify(d)} for weekend: expected Mon, Tue, Wed, Thu, Fri, Sat or Sun`);
    mask |= 1 << i;
  }
  return mask;
}

function spans(items, what) {
  if (items === undefined) return [];
  if (!Array.isArray(items)) throw new TypeError(`${what} must be an array of dates and [first, last] pairs`);
  const out = [];
  for (const item of items) {
    if (Array.isArray(item)) {
      if (item.length !== 2) throw new TypeError(`a ${what} range is a [first, last] pair, got ${item.length} items`);
      out.push(toDay(item[0]), toDay(item[1]));
    } else {
      const day = toDay(item);
      out.push(day, day);
    }
  }
  return out;
}

function rollOf(roll) {
  if (roll === undefined) return 0;
  if (typeof roll !== "string") throw new TypeError(`roll must be a string, got ${describe(roll)}`);
  const n = Object.hasOwn(kRolls, roll) ? kRolls[roll] : undefined;
  if (n === undefined) {
    throw new RangeError(`unknown roll ${JSON.stringify(roll)}: expected "following", "preceding", "modifiedFollowing" or "modifiedPreceding"`);
  }
  return n;
}

function institutionOf(calendar, banks) {
  if (banks !== undefined && typeof banks !== "boolean") throw new TypeError(`banks must be a boolean, got ${describe(banks)}`);
  if (calendar === undefined) return banks === true ? kInstitutions.indexOf("banks") : 0;
  if (typeof calendar !== "string") throw new TypeError(`calendar must be a string, got ${describe(calendar)}`);
  const number = kInstitutions.indexOf(calendar);
  if (number < 0) {
    throw new RangeError(`unknown calendar ${JSON.stringify(calendar)}: expected ${kInstitutions.map((n) => JSON.stringify(n)).join(", ")}`);
  }
  if (banks === true && calendar !== "banks") {
    throw new RangeError(`banks: true and calendar: ${JSON.stringify(calendar)} ask for two calendars: give one`);
  }
  return number;
}

const finalizer = typeof FinalizationRegistry === "function"
  ? new FinalizationRegistry((handle) => w.ss_calendar_free(handle))
  : null;
const kDispose = Symbol.dispose ?? Symbol.for("Symbol.dispose");

/**
 * Business days: every day that is no holiday, no weekend day and not closed,
 * unless it is open. The conventions of numpy's busday_* functions.
 */
export class BusinessCalendar {
  #handle = 0;
  #options;

  constructor(options) {
    options = optionsOf(options, ["calendar", "banks", "weekend", "formula", "official", "closed", "open"]);
    const institution = institutionOf(options.calendar, options.banks);
    // No weekend given: the calendar's own, Sundays and its Saturdays by date
    // (mask -1, reported as null); the national calendar's own is Saturday
    // and Sunday on every date.
    const weekend = options.weekend ?? (kInstitutions[institution] === "national" ? ["Sat", "Sun"] : null);
    const mask = weekend === null ? -1 : weekendMask(weekend);
    const formula = formulaOf(options);
    const closed = spans(options.closed, "closed");
    const open = spans(options.open, "open");
    const ranges = Int32Array.from([...closed, ...open]);
    const holidays = holidaysOf(options, formula);
    const [ptr] = stage([ranges], 0);
    const handle = w.ss_calendar_new(holidays, mask, institution, ptr, closed.length / 2, open.length / 2);
    if (handle === 0) fail();
    this.#handle = handle;
    this.#options = Object.freeze({
      calendar: kInstitutions[institution],
      banks: kInstitutions[institution] === "banks",
      weekend: weekend === null ? null : Object.freeze([...(typeof weekend === "string" ? [weekend] : weekend)]),
      formula: options.formula ?? "ephemeris",
      official: options.official ?? null,
    });
    finalizer?.register(this, handle, this);
  }

  /**
   * The options the calendar was made with: calendar, banks, weekend (null:
   * the calendar's own, its Saturdays by date), formula, official.
   */
  get options() { return this.#options; }

  /**
   * Frees the calendar's memory in the module now, without waiting for the
   * garbage collector; the calendar answers no more. Also `using calendar = ...`.
   */
  dispose() {
    if (this.#handle !== 0) {
      finalizer?.unregister(this);
      w.ss_calendar_free(this.#handle);
      this.#handle = 0;
    }
  }

  [kDispose]() { this.dispose(); }

  // The handle, read after the arguments are: a getter among them may
  // dispose the calendar.
  #live() {
    if (this.#handle === 0) throw new TypeError("the BusinessCalendar is disposed");
    return this.#handle;
  }

  /** Whether a date is a business day. */
  isBusinessDay(date, options) {
    const day = dayFromOptions(date, optionsOf(options, kDateOptions));
    const r = w.ss_is_business_day(this.#live(), day);
    if (r < 0) fail();
    return r === 1;
  }

  /** What closes a date: its holiday, the weekend, the institution's closing, a closed day; [] for none. */
  closedReasons(date, options) {
    const day = dayFromOptions(date, optionsOf(options, kDateOptions));
    const count = w.ss_closed_reasons(this.#live(), day);
    if (count < 0) fail();
    const at = w.ss_result() >> 2;
    views();
    const texts = [];
    for (let i = 0; i < count * 13; i += 13) {
      const r = at + i;
      const t = (k) => text(i32[r + k], i32[r + k + 1]);
      texts.push({
        key: t(1), name: t(3), englishName: t(5),
        source: i32[r + 8] === 0 ? null : { key: t(7), name: t(9), englishName: t(11) },
      });
    }
    return texts;
  }

  /** The date, or the business day the roll gives when it is none ("YYYY-MM-DD"). */
  adjust(date, roll, options) {
    const day = dayFromOptions(date, optionsOf(options, kDateOptions));
    const r = w.ss_adjust(this.#live(), day, rollOf(roll));
    if (r === kNoDay) fail();
    return fromDayNumber(r);
  }

  /** The date rolled, then moved count business days: advance(friday, 1) is the Monday after. */
  advance(date, count, roll, options) {
    const day = dayFromOptions(date, optionsOf(options, kDateOptions));
    if (typeof count !== "number" || !Number.isInteger(count)) {
      throw new TypeError(`count must be an integer, got ${describe(count)}`);
    }
    const r = w.ss_advance(this.#live(), day, count, rollOf(roll));
    if (r === kNoDay) fail();
    return fromDayNumber(r);
  }

  /** The business days in [from, to); negative, (to, from], when to is before from. */
  businessDaysBetween(from, to, options) {
    options = optionsOf(options, kDateOptions);
    const [first, last] = [dayFromOptions(from, options), dayFromOptions(to, options)];
    const r = w.ss_between(this.#live(), first, last);
    if (r !== r) fail();
    return r;
  }

  /** The business days in [from, to), as "YYYY-MM-DD" strings. */
  businessDays(from, to, options) {
    options = optionsOf(options, kDateOptions);
    const [first, last] = [dayFromOptions(from, options), dayFromOptions(to, options)];
    const count = w.ss_business_days(this.#live(), first, last);
    if (count < 0) fail();
    const ptr = w.ss_result() >> 2;
    views();
    return Array.from(i32.subarray(ptr, ptr + count), fromDayNumber);
  }

  /** For each day number, 1 for a business day, 0 for none. */
  isBusinessDays(days) {
    days = dayArray(days);
    const handle = this.#live();
    return inBlocks([days], new Uint8Array(days.length),
      ([inPtr], outPtr, count) => w.ss_is_business_days(handle, inPtr, outPtr, count));
  }

  /** adjust for each day number; day numbers out. */
  adjustDays(days, roll) {
    days = dayArray(days);
    const r = rollOf(roll);
    const handle = this.#live();
    return inBlocks([days], new Int32Array(days.length),
      ([inPtr], outPtr, count) => w.ss_adjust_days(handle, inPtr, outPtr, count, r));
  }

  /** advance for each day number by its count (an array, or one number for all). */
  advanceDays(days, counts, roll) {
    days = dayArray(days);
    if (typeof counts === "number") {
      if (!Number.isInteger(counts)) throw new TypeError(`count must be an integer, got ${describe(counts)}`);
      if (counts < -2147483648 || counts > 2147483647) throw new RangeError(`count ${counts} is outside the int32 range`);
      counts = new Int32Array(days.length).fill(counts);
    } else {
      counts = dayArray(counts, "counts");
    }
    if (counts.length !== days.length) throw new RangeError(`${days.length} days and ${counts.length} counts`);
    const r = rollOf(roll);
    const handle = this.#live();
    return inBlocks([days, counts], new Int32Array(days.length),
      ([dPtr, cPtr], outPtr, count) => w.ss_advance_days(handle, dPtr, cPtr, outPtr, count, r));
  }

  /**
   * businessDaysBetween for each pair of day numbers; into out (an Int32Array
   * of their length) when given, which saves a fresh array's memory and its
   * first writes. A call that throws may have written the pairs of the
   * blocks before the one that failed into out.
   */
  businessDaysBetweenDays(from, to, out) {
    from = dayArray(from, "from");
    to = dayArray(to, "to");
    if (from.length !== to.length) throw new RangeError(`${from.length} first days and ${to.length} second days`);
    if (out !== undefined) {
      if (!(out instanceof Int32Array)) throw new TypeError(`out must be an Int32Array, got ${describe(out)}`);
      if (out.length !== from.length) throw new RangeError(`${from.length} pairs and an out of ${out.length}`);
    }
    const handle = this.#live();
    return inBlocks([from, to], out ?? new Int32Array(from.length),
      ([fPtr, tPtr], outPtr, count) => w.ss_between_days(handle, fPtr, tPtr, outPtr, count));
  }
}
