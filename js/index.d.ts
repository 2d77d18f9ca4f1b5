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
 * date). A string ("2027-01-01", "2027/1/1", "2027/01/01"), a DateFields or
 * a Temporal.PlainDate is that calendar date.
 */
export type DateInput = Date | string | DateFields;

/** Where the equinox days come from: the ephemeris (1800..2300, the default) or a set of formulas. */
export type Formula = "ephemeris" | "new" | "previous";

export interface FormulaOptions {
  formula?: Formula;
  /** Read a Date by its local calendar date (getFullYear, getMonth, getDate) instead of its date in Japan. */
  localDate?: boolean;
}

export interface NameOptions extends FormulaOptions {
  /** "ja": 振替休日 (the default); "en": Substitute Holiday. */
  lang?: "ja" | "en";
}

export interface CountOptions extends FormulaOptions {
  /** How many holidays; with it, the answer is a list. */
  count?: number;
}

export type HolidayKind = "national" | "substitute" | "citizens";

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

/** The last year whose equinox days are announced. */
export const lastAnnouncedYear: number;

/** The date of an instant in Japan, "YYYY-MM-DD"; now without an argument. */
export function japanDate(date?: Date): string;
/** A Date's local calendar date, for Dates built in local time (a date picker's). */
export function localDate(date: Date): DateFields;
/** Days since 1970-01-01 (Date.UTC(y, m - 1, d) / 86400000) of a date. */
export function dayNumber(date: DateInput, options?: { localDate?: boolean }): number;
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
/** The last holiday before date (today in Japan when null or left out). */
export function previousHoliday(date?: DateInput | null, options?: FormulaOptions & { count?: undefined }): Holiday | null;
/** The count holidays before date, latest first. */
export function previousHoliday(date: DateInput | null | undefined, options: CountOptions & { count: number }): Holiday[];

/** Day numbers: an Int32Array, or an array of integers. */
export type DayNumbers = Int32Array | ArrayLike<number>;

/** 1 for each day number that is a holiday, 0 otherwise. */
export function isHolidayDays(days: DayNumbers, options?: { formula?: Formula }): Uint8Array;
/** Each day number's holiday name, or null. */
export function holidayNameDays(days: DayNumbers, options?: { formula?: Formula; lang?: "ja" | "en" }): (string | null)[];

export type Weekday = "Mon" | "Tue" | "Wed" | "Thu" | "Fri" | "Sat" | "Sun" | (string & {});
/** A closed or open day, or a [first, last] range of them (both included). */
export type DaySpan = DateInput | readonly [DateInput, DateInput];
/** How a day that is no business day becomes one; the modified rolls stay in the month. */
export type Roll = "following" | "preceding" | "modifiedFollowing" | "modifiedPreceding";

export interface BusinessCalendarOptions {
  /** Also close 12-31, 01-02 and 01-03, as banks and the exchange do. */
  banks?: boolean;
  /** The closed days of the week (default: ["Sat", "Sun"]); [] for none. */
  weekend?: readonly Weekday[];
  closed?: readonly DaySpan[];
  /** Open whatever else closes them. */
  open?: readonly DaySpan[];
  formula?: Formula;
}

/** Business days, with the conventions of numpy's busday_offset and busday_count. */
export class BusinessCalendar {
  constructor(options?: BusinessCalendarOptions);
  readonly options: { readonly banks: boolean; readonly weekend: readonly string[]; readonly formula: Formula };
  isBusinessDay(date: DateInput): boolean;
  /** The date when it is a business day, otherwise the one roll gives; "YYYY-MM-DD". */
  adjust(date: DateInput, roll?: Roll): string;
  /** Rolls first, then moves count business days; "YYYY-MM-DD". */
  advance(date: DateInput, count: number, roll?: Roll): string;
  /** The business days in [from, to); when to < from, those in (to, from], negated. */
  businessDaysBetween(from: DateInput, to: DateInput): number;
  /** The business days in [from, to), "YYYY-MM-DD". */
  businessDays(from: DateInput, to: DateInput): string[];
  isBusinessDays(days: DayNumbers): Uint8Array;
  adjustDays(days: DayNumbers, roll?: Roll): Int32Array;
  advanceDays(days: DayNumbers, counts: DayNumbers | number, roll?: Roll): Int32Array;
  /**
   * businessDaysBetween for each pair; into out (of their length) when given,
   * which it returns, and which a call that throws leaves as it was.
   */
  businessDaysBetweenDays(from: DayNumbers, to: DayNumbers, out?: Int32Array): Int32Array;
}
