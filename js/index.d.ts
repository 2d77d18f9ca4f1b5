// Japan's national holidays and business days: the Shunshu calendar library
// compiled to WebAssembly.

/** A plain calendar date; a Temporal.PlainDate of the ISO calendar fits it too. */
export interface DateFields {
  readonly year: number;
  readonly month: number;
  readonly day: number;
}

/**
 * A date the functions take. A Date is an instant: its date in Japan (UTC+9)
 * counts, whatever the machine's time zone (see localDate for the local
 * date), and so is a Temporal.ZonedDateTime or Temporal.Instant. A string
 * ("2027-01-01", "2027/1/1", "2027/01/01"), a DateFields or a
 * Temporal.PlainDate (of another calendar than ISO's too, through
 * withCalendar("iso8601")) is that calendar date.
 */
export type DateInput = Date | string | DateFields | Instant;

/** A Temporal.Instant or Temporal.ZonedDateTime: an instant, read on its date in Japan as a Date is. */
export interface Instant {
  readonly epochMilliseconds: number;
}

/** Where the equinox days come from: the ephemeris (1800..2300, the default) or a set of formulas. */
export type Formula = "ephemeris" | "new" | "previous";

export interface DateOptions {
  /** Read a Date by its local calendar date (getFullYear, getMonth, getDate) instead of its date in Japan. */
  localDate?: boolean;
}

export interface FormulaOptions extends DateOptions {
  formula?: Formula;
  /** The Cabinet Office's list (readOfficial): in the years it names, its days are the holidays. */
  official?: OfficialList;
}

export interface NameOptions extends FormulaOptions {
  /** "ja": 振替休日 (the default); "en": Substitute Holiday. */
  lang?: "ja" | "en";
}

export interface CountOptions extends FormulaOptions {
  /** How many holidays; with it, the answer is a list. */
  count?: number;
}

/** "listed": a day of an official list that the rules have no holiday on. */
export type HolidayKind = "national" | "substitute" | "citizens" | "listed";

export interface Holiday {
  /** "YYYY-MM-DD" */
  date: string;
  /** The name in Japanese: "元日", "振替休日", ... */
  name: string;
  /** "New Year's Day", "Substitute Holiday", ... */
  englishName: string;
  kind: HolidayKind;
  /** For a substitute holiday: the holiday on a Sunday it stands in for, "YYYY-MM-DD". */
  substituteFor: string | null;
  /** A prediction: after lastAnnouncedYear and brought about by an equinox day. */
  provisional: boolean;
}

/** Thrown where a day needs an equinox day that the formula set cannot give (the ephemeris past 2300). */
export class EquinoxError extends Error {}

/**
 * Resolves when the module answers: at once wherever it compiles as the
 * package is imported (node 20.16 and later, current browsers).
 */
export const ready: Promise<void>;

/** The last year whose equinox days are announced. */
export const lastAnnouncedYear: number;

/** The date of an instant in Japan, "YYYY-MM-DD"; now without an argument. */
export function japanDate(date?: Date): string;
/** A Date's local calendar date, for Dates built in local time (a date picker's). */
export function localDate(date: Date): DateFields;
/** Days since 1970-01-01 (Date.UTC(y, m - 1, d) / 86400000) of a date. */
export function dayNumber(date: DateInput, options?: DateOptions): number;
/** The "YYYY-MM-DD" of a day number. */
export function fromDayNumber(day: number): string;

export function holidayOn(date: DateInput, options?: FormulaOptions): Holiday | null;
export function isHoliday(date: DateInput, options?: FormulaOptions): boolean;
export function holidayName(date: DateInput, options?: NameOptions): string | null;
/** The holidays of a year. */
export function holidays(year: number, options?: FormulaOptions): Holiday[];
/** The holidays from first to last, both included. */
export function holidays(first: DateInput, last: DateInput, options?: FormulaOptions): Holiday[];
/** The first holiday after date (today in Japan when null or left out). */
export function nextHoliday(date?: DateInput | null, options?: FormulaOptions & { count?: undefined }): Holiday | null;
/** The count holidays after date, nearest first. */
export function nextHoliday(date: DateInput | null | undefined, options: CountOptions & { count: number }): Holiday[];
/** With options whose count may be left out: a list when it is given. */
export function nextHoliday(date?: DateInput | null, options?: CountOptions): Holiday | Holiday[] | null;
/** The last holiday before date (today in Japan when null or left out). */
export function previousHoliday(date?: DateInput | null, options?: FormulaOptions & { count?: undefined }): Holiday | null;
/** The count holidays before date, in date order: earliest first, the nearest last. */
export function previousHoliday(date: DateInput | null | undefined, options: CountOptions & { count: number }): Holiday[];
/** With options whose count may be left out: a list when it is given. */
export function previousHoliday(date?: DateInput | null, options?: CountOptions): Holiday | Holiday[] | null;

/** Day numbers: an Int32Array, another typed array of integers (no DataView), or an array of integers. */
export type DayNumbers = Int32Array | readonly number[] | Uint8Array | Int8Array | Uint16Array | Int16Array
  | Uint32Array | Float32Array | Float64Array | BigInt64Array | BigUint64Array;

/** 1 for each day number that is a holiday, 0 otherwise. */
export function isHolidayDays(days: DayNumbers, options?: { formula?: Formula; official?: OfficialList }): Uint8Array;
/** Each day number's holiday name, or null. */
export function holidayNameDays(days: DayNumbers, options?: { formula?: Formula; official?: OfficialList; lang?: "ja" | "en" }): (string | null)[];

/** The Cabinet Office's list of holidays, from readOfficial. */
export class OfficialList {
  private constructor();
  /** The list's days in date order. */
  readonly days: readonly { readonly date: string; readonly name: string }[];
  readonly firstYear: number;
  readonly lastYear: number;
  /**
   * The years that look incomplete against the rules of the formula set:
   * fewer than half as many days as the rules give, or the last year when
   * the list ends before the rules' last holiday of it.
   */
  incompleteYears(options?: { formula?: Formula }): IncompleteYear[];
}
/** A year of an official list far short of the rules: the list's days in it and the rules' holidays. */
export interface IncompleteYear {
  readonly year: number;
  readonly listed: number;
  readonly rules: number;
}
/**
 * Reads the Cabinet Office's list (syukujitsu.csv) from the file's bytes as
 * downloaded (Shift_JIS or UTF-8) or its text; a RangeError names the line
 * of a malformed one.
 */
export function readOfficial(file: Uint8Array | ArrayBuffer | string): OfficialList;

/** Whose calendar: the national holidays alone, or also the days an institution closes. */
export type Institution = "national" | "banks" | "government" | "exchange";
/** The institutions, as the library names them. */
export const institutions: readonly Institution[];

/** One reason a day is closed. */
export interface ClosedReason {
  /** Stable: "holiday", "weekend", "bank_holiday", "government_holiday", "market_holiday", "trading_halt", ... */
  key: string;
  /** The reason in Japanese: "元日", "週末", "銀行休業日", ... */
  name: string;
  /** In English: "New Year's Day", "weekend", "bank holiday", ... */
  englishName: string;
  /** The law or record it comes from; null for the calendar's own settings (the weekend, closed days). */
  source: { key: string; name: string; englishName: string } | null;
}

export type Weekday = "Mon" | "Tue" | "Wed" | "Thu" | "Fri" | "Sat" | "Sun" | (string & {});
/** A closed or open day, or a [first, last] range of them (both included). */
export type DaySpan = DateInput | readonly [DateInput, DateInput];
/** How a day that is no business day becomes one; the modified rolls stay in the month. */
export type Roll = "following" | "preceding" | "modifiedFollowing" | "modifiedPreceding";

export interface BusinessCalendarOptions {
  /** Whose calendar (default "national"). */
  calendar?: Institution;
  /** calendar: "banks": also close 12-31, 01-02 and 01-03. */
  banks?: boolean;
  /**
   * The closed days of the week on every date; [] for none. By default (or
   * null) the calendar's own: ["Sat", "Sun"] on the national calendar, and on
   * the banks', government's and exchange's Sundays and the Saturdays they
   * closed on each date (options.weekend is then null).
   */
  weekend?: readonly Weekday[] | null;
  closed?: readonly DaySpan[];
  /** Open whatever else closes them. */
  open?: readonly DaySpan[];
  formula?: Formula;
  official?: OfficialList;
}

/** Business days, with the conventions of numpy's busday_offset and busday_count. */
export class BusinessCalendar {
  constructor(options?: BusinessCalendarOptions);
  readonly options: {
    readonly calendar: Institution; readonly banks: boolean; readonly weekend: readonly string[] | null;
    readonly formula: Formula; readonly official: OfficialList | null;
  };
  /**
   * Frees the calendar's memory in the module now; the calendar answers no
   * more (TypeError). [Symbol.dispose]() does the same where the runtime has
   * Symbol.dispose (not declared here, for TypeScript before 5.2).
   */
  dispose(): void;
  isBusinessDay(date: DateInput, options?: DateOptions): boolean;
  /** What closes the date, in order: its holiday, the weekend, the institution's closing, a closed day. */
  closedReasons(date: DateInput, options?: DateOptions): ClosedReason[];
  /** The date when it is a business day, otherwise the one roll gives; "YYYY-MM-DD". */
  adjust(date: DateInput, roll?: Roll, options?: DateOptions): string;
  /** Rolls first, then moves count business days; "YYYY-MM-DD". */
  advance(date: DateInput, count: number, roll?: Roll, options?: DateOptions): string;
  /** The business days in [from, to); when to < from, those in (to, from], negated. */
  businessDaysBetween(from: DateInput, to: DateInput, options?: DateOptions): number;
  /** The business days in [from, to), "YYYY-MM-DD". */
  businessDays(from: DateInput, to: DateInput, options?: DateOptions): string[];
  isBusinessDays(days: DayNumbers): Uint8Array;
  adjustDays(days: DayNumbers, roll?: Roll): Int32Array;
  advanceDays(days: DayNumbers, counts: DayNumbers | number, roll?: Roll): Int32Array;
  /**
   * businessDaysBetween for each pair; into out (of their length) when given,
   * which it returns, a block of pairs at a time: a call that throws may have
   * written the answers of the blocks before the one that failed.
   */
  businessDaysBetweenDays(from: DayNumbers, to: DayNumbers, out?: Int32Array): Int32Array;
}
