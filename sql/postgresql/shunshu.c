/*
 * The PostgreSQL extension shunshu: Japan's holidays and business days as
 * SQL functions, over the calendar's C interface (sql/common/SqlCalendar.h).
 *
 * This file is C on purpose: ereport(ERROR) jumps (longjmp) out of the
 * function, and no C++ frame is ever on the stack when it does. The calendar
 * catches its own exceptions and hands back a ShunshuError, which becomes
 * the SQL error here, after the C++ call has returned.
 *
 * Each call site keeps the calendars it last built in fn_extra (a cache
 * freed with the call site's memory context), so that a query over many
 * rows with the same calendar, closed days or official list builds it once.
 */
#include "postgres.h"

#include "catalog/pg_type.h"
#include "fmgr.h"
#include "funcapi.h"
#include "utils/array.h"
#include "utils/builtins.h"
#include "utils/date.h"
#include "utils/memutils.h"
#include "utils/tuplestore.h"

#include "sql/common/SqlCalendar.h"

PG_MODULE_MAGIC;

/* PostgreSQL's dates count days from 2000-01-01, the calendar's from 1970-01-01. */
#define SHUNSHU_PG_EPOCH_DAYS (POSTGRES_EPOCH_JDATE - UNIX_EPOCH_JDATE)

typedef struct CacheHolder
{
	ShunshuCache *Cache;
	MemoryContextCallback Callback;
} CacheHolder;

static void
FreeCache(void *Arg)
{
	ShunshuCacheFree(((CacheHolder *) Arg)->Cache);
}

static ShunshuCache *
CallCache(FunctionCallInfo fcinfo)
{
	CacheHolder *holder = (CacheHolder *) fcinfo->flinfo->fn_extra;

	if (holder == NULL)
	{
		holder = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(CacheHolder));
		holder->Cache = ShunshuCacheNew();
		if (holder->Cache == NULL)
			ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory")));
		holder->Callback.func = FreeCache;
		holder->Callback.arg = holder;
		MemoryContextRegisterResetCallback(fcinfo->flinfo->fn_mcxt, &holder->Callback);
		fcinfo->flinfo->fn_extra = holder;
	}
	return holder->Cache;
}

/* The SQL error for a call of the calendar that failed. */
static void
ReportError(const ShunshuError *Error)
{
	int			code;

	switch (Error->Kind)
	{
		case SHUNSHU_DATE_RANGE:
			code = ERRCODE_DATETIME_VALUE_OUT_OF_RANGE;
			break;
		case SHUNSHU_BAD_VALUE:
			code = ERRCODE_INVALID_PARAMETER_VALUE;
			break;
		case SHUNSHU_OUT_OF_MEMORY:
			code = ERRCODE_OUT_OF_MEMORY;
			break;
		default:
			code = ERRCODE_INTERNAL_ERROR;
			break;
	}
	ereport(ERROR, (errcode(code), errmsg("%s", Error->Message)));
}

/* The one conversion of a PostgreSQL date to the calendar's day number. */
static int64
ToDay(DateADT Date)
{
	if (DATE_NOT_FINITE(Date))
		ereport(ERROR,
				(errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE),
				 errmsg("date %s is outside 0001-01-01..9999-12-31",
						DatumGetCString(DirectFunctionCall1(date_out, DateADTGetDatum(Date))))));
	return (int64) Date + SHUNSHU_PG_EPOCH_DAYS;
}

static DateADT
FromDay(int64 Day)
{
	return (DateADT) (Day - SHUNSHU_PG_EPOCH_DAYS);
}

static int64
DayArg(FunctionCallInfo fcinfo, int Arg)
{
	return ToDay(PG_GETARG_DATEADT(Arg));
}

static ShunshuText
TextArg(FunctionCallInfo fcinfo, int Arg)
{
	text	   *value = PG_GETARG_TEXT_PP(Arg);
	ShunshuText result = {VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value)};

	return result;
}

static ShunshuText
Text(const char *Value)
{
	ShunshuText result = {Value, strlen(Value)};

	return result;
}

/* The days of a date[] argument; What names it in the message for a null. */
static void
DaysArg(FunctionCallInfo fcinfo, int Arg, const char *What, const int64 **Days, size_t *Count)
{
	ArrayType  *array = PG_GETARG_ARRAYTYPE_P(Arg);
	Datum	   *elements;
	bool	   *nulls;
	int			count;
	int64	   *days;

	/* The default '{}' on every row: nothing to take apart. */
	if (ArrayGetNItems(ARR_NDIM(array), ARR_DIMS(array)) == 0)
	{
		*Days = NULL;
		*Count = 0;
		return;
	}
	deconstruct_array(array, DATEOID, sizeof(DateADT), true, TYPALIGN_INT,
					  &elements, &nulls, &count);
	days = palloc(sizeof(int64) * (count > 0 ? count : 1));
	for (int i = 0; i < count; i++)
	{
		if (nulls[i])
			ereport(ERROR,
					(errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
					 errmsg("the %s days hold a null", What)));
		days[i] = ToDay(DatumGetDateADT(elements[i]));
	}
	*Days = days;
	*Count = (size_t) count;
}

/*
 * The calendar that the arguments at these positions name; -1 for an
 * argument the function does not take.
 */
static ShunshuCalendarArgs
CalendarArgs(FunctionCallInfo fcinfo, int Formula, int Official, int Calendar, int Closed, int Open)
{
	ShunshuCalendarArgs args;

	memset(&args, 0, sizeof args);
	args.Formula = TextArg(fcinfo, Formula);
	if (Official >= 0)
	{
		bytea	   *file = PG_GETARG_BYTEA_PP(Official);

		args.Official.Data = VARDATA_ANY(file);
		args.Official.Size = VARSIZE_ANY_EXHDR(file);
	}
	args.Calendar = Calendar >= 0 ? TextArg(fcinfo, Calendar) : Text("national");
	if (Closed >= 0)
		DaysArg(fcinfo, Closed, "closed", &args.Closed, &args.ClosedCount);
	if (Open >= 0)
		DaysArg(fcinfo, Open, "open", &args.Open, &args.OpenCount);
	return args;
}

static text *
ToText(ShunshuText Value)
{
	return cstring_to_text_with_len(Value.Data, (int) Value.Size);
}

PG_FUNCTION_INFO_V1(shunshu_is_holiday);
/* is_holiday(day, formula, official) */
Datum
shunshu_is_holiday(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 1, 2, -1, -1, -1);
	ShunshuError error;
	bool		result = false;

	if (!ShunshuIsHoliday(CallCache(fcinfo), &args, DayArg(fcinfo, 0), &result, &error))
		ReportError(&error);
	PG_RETURN_BOOL(result);
}

PG_FUNCTION_INFO_V1(shunshu_holiday_name);
/* holiday_name(day, lang, formula, official) */
Datum
shunshu_holiday_name(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 2, 3, -1, -1, -1);
	ShunshuError error;
	bool		found = false;
	ShunshuText name = {NULL, 0};

	if (!ShunshuHolidayName(CallCache(fcinfo), &args, DayArg(fcinfo, 0), TextArg(fcinfo, 1),
							&found, &name, &error))
		ReportError(&error);
	if (!found)
		PG_RETURN_NULL();
	PG_RETURN_TEXT_P(ToText(name));
}

/* The rows of holidays() into the tuplestore of a materialized set. */
static void
ReturnHolidays(FunctionCallInfo fcinfo, const ShunshuHolidayRow *Rows, size_t Count)
{
	ReturnSetInfo *rsinfo = (ReturnSetInfo *) fcinfo->resultinfo;

	for (size_t i = 0; i < Count; i++)
	{
		Datum		values[6];
		bool		nulls[6] = {false, false, false, false, false, false};

		values[0] = DateADTGetDatum(FromDay(Rows[i].Day));
		values[1] = PointerGetDatum(ToText(Rows[i].Name));
		values[2] = PointerGetDatum(ToText(Rows[i].EnglishName));
		values[3] = PointerGetDatum(cstring_to_text(Rows[i].Kind));
		if (Rows[i].HasSubstituteFor)
			values[4] = DateADTGetDatum(FromDay(Rows[i].SubstituteFor));
		else
		{
			values[4] = (Datum) 0;
			nulls[4] = true;
		}
		values[5] = BoolGetDatum(Rows[i].Provisional);
		tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
	}
}

PG_FUNCTION_INFO_V1(shunshu_holidays_in);
/* holidays(year, formula, official) */
Datum
shunshu_holidays_in(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 1, 2, -1, -1, -1);
	ShunshuError error;
	const ShunshuHolidayRow *rows = NULL;
	size_t		count = 0;

	InitMaterializedSRF(fcinfo, 0);
	if (!ShunshuHolidaysIn(CallCache(fcinfo), &args, PG_GETARG_INT32(0), &rows, &count, &error))
		ReportError(&error);
	ReturnHolidays(fcinfo, rows, count);
	return (Datum) 0;
}

PG_FUNCTION_INFO_V1(shunshu_holidays_between);
/* holidays(first, last, formula, official) */
Datum
shunshu_holidays_between(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 2, 3, -1, -1, -1);
	ShunshuError error;
	const ShunshuHolidayRow *rows = NULL;
	size_t		count = 0;
	int64		first = DayArg(fcinfo, 0);
	int64		last = DayArg(fcinfo, 1);

	InitMaterializedSRF(fcinfo, 0);
	if (!ShunshuHolidaysBetween(CallCache(fcinfo), &args, first, last, &rows, &count, &error))
		ReportError(&error);
	ReturnHolidays(fcinfo, rows, count);
	return (Datum) 0;
}

static Datum
NearHoliday(FunctionCallInfo fcinfo, int Direction)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 1, 2, -1, -1, -1);
	ShunshuError error;
	bool		found = false;
	int64		day = 0;

	if (!ShunshuNearHoliday(CallCache(fcinfo), &args, DayArg(fcinfo, 0), Direction, &found, &day,
							&error))
		ReportError(&error);
	if (!found)
		PG_RETURN_NULL();
	PG_RETURN_DATEADT(FromDay(day));
}

PG_FUNCTION_INFO_V1(shunshu_next_holiday);
/* next_holiday(day, formula, official) */
Datum
shunshu_next_holiday(PG_FUNCTION_ARGS)
{
	return NearHoliday(fcinfo, 1);
}

PG_FUNCTION_INFO_V1(shunshu_previous_holiday);
/* previous_holiday(day, formula, official) */
Datum
shunshu_previous_holiday(PG_FUNCTION_ARGS)
{
	return NearHoliday(fcinfo, -1);
}

PG_FUNCTION_INFO_V1(shunshu_is_business_day);
/* is_business_day(day, calendar, closed, open, formula, official) */
Datum
shunshu_is_business_day(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 4, 5, 1, 2, 3);
	ShunshuError error;
	bool		result = false;

	if (!ShunshuIsBusinessDay(CallCache(fcinfo), &args, DayArg(fcinfo, 0), &result, &error))
		ReportError(&error);
	PG_RETURN_BOOL(result);
}

PG_FUNCTION_INFO_V1(shunshu_business_adjust);
/* business_adjust(day, roll, calendar, closed, open, formula, official) */
Datum
shunshu_business_adjust(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 5, 6, 2, 3, 4);
	ShunshuError error;
	int64		day = 0;

	if (!ShunshuBusinessAdjust(CallCache(fcinfo), &args, DayArg(fcinfo, 0), TextArg(fcinfo, 1),
							   &day, &error))
		ReportError(&error);
	PG_RETURN_DATEADT(FromDay(day));
}

PG_FUNCTION_INFO_V1(shunshu_business_add);
/* business_add(day, n, calendar, roll, closed, open, formula, official) */
Datum
shunshu_business_add(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 6, 7, 2, 4, 5);
	ShunshuError error;
	int64		day = 0;

	if (!ShunshuBusinessAdd(CallCache(fcinfo), &args, DayArg(fcinfo, 0), PG_GETARG_INT32(1),
							TextArg(fcinfo, 3), &day, &error))
		ReportError(&error);
	PG_RETURN_DATEADT(FromDay(day));
}

PG_FUNCTION_INFO_V1(shunshu_business_days_between);
/* business_days_between(from_day, to_day, calendar, closed, open, formula, official) */
Datum
shunshu_business_days_between(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 5, 6, 2, 3, 4);
	ShunshuError error;
	int64		count = 0;
	int64		from = DayArg(fcinfo, 0);
	int64		to = DayArg(fcinfo, 1);

	if (!ShunshuBusinessDaysBetween(CallCache(fcinfo), &args, from, to, &count, &error))
		ReportError(&error);
	PG_RETURN_INT32((int32) count);
}

PG_FUNCTION_INFO_V1(shunshu_closed_reasons);
/* closed_reasons(day, calendar, lang, closed, open, formula, official) */
Datum
shunshu_closed_reasons(PG_FUNCTION_ARGS)
{
	ShunshuCalendarArgs args = CalendarArgs(fcinfo, 5, 6, 1, 3, 4);
	ShunshuError error;
	const ShunshuReasonRow *rows = NULL;
	size_t		count = 0;
	ReturnSetInfo *rsinfo = (ReturnSetInfo *) fcinfo->resultinfo;

	InitMaterializedSRF(fcinfo, 0);
	if (!ShunshuClosedReasons(CallCache(fcinfo), &args, DayArg(fcinfo, 0), TextArg(fcinfo, 2),
							  &rows, &count, &error))
		ReportError(&error);
	for (size_t i = 0; i < count; i++)
	{
		Datum		values[3];
		bool		nulls[3] = {false, false, rows[i].Source.Size == 0};

		values[0] = PointerGetDatum(cstring_to_text(rows[i].Key));
		values[1] = PointerGetDatum(ToText(rows[i].Text));
		values[2] = nulls[2] ? (Datum) 0 : PointerGetDatum(ToText(rows[i].Source));
		tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
	}
	return (Datum) 0;
}

PG_FUNCTION_INFO_V1(shunshu_read_official);
/* read_official(file) */
Datum
shunshu_read_official(PG_FUNCTION_ARGS)
{
	bytea	   *file = PG_GETARG_BYTEA_PP(0);
	ShunshuText bytes = {VARDATA_ANY(file), VARSIZE_ANY_EXHDR(file)};
	ShunshuError error;
	const ShunshuOfficialRow *rows = NULL;
	size_t		count = 0;
	ReturnSetInfo *rsinfo = (ReturnSetInfo *) fcinfo->resultinfo;

	InitMaterializedSRF(fcinfo, 0);
	if (!ShunshuReadOfficial(CallCache(fcinfo), bytes, &rows, &count, &error))
		ReportError(&error);
	for (size_t i = 0; i < count; i++)
	{
		Datum		values[2];
		bool		nulls[2] = {false, false};

		values[0] = DateADTGetDatum(FromDay(rows[i].Day));
		values[1] = PointerGetDatum(ToText(rows[i].Name));
		tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
	}
	return (Datum) 0;
}

PG_FUNCTION_INFO_V1(shunshu_official_incomplete_years);
/* official_incomplete_years(official, formula) */
Datum
shunshu_official_incomplete_years(PG_FUNCTION_ARGS)
{
	bytea	   *file = PG_GETARG_BYTEA_PP(0);
	ShunshuText bytes = {VARDATA_ANY(file), VARSIZE_ANY_EXHDR(file)};
	ShunshuText formula = TextArg(fcinfo, 1);
	ShunshuError error;
	const ShunshuIncompleteYearRow *rows = NULL;
	size_t		count = 0;
	ReturnSetInfo *rsinfo = (ReturnSetInfo *) fcinfo->resultinfo;

	InitMaterializedSRF(fcinfo, 0);
	if (!ShunshuOfficialIncompleteYears(CallCache(fcinfo), bytes, formula, &rows, &count, &error))
		ReportError(&error);
	for (size_t i = 0; i < count; i++)
	{
		Datum		values[3];
		bool		nulls[3] = {false, false, false};

		values[0] = Int32GetDatum((int32) rows[i].Year);
		values[1] = Int32GetDatum((int32) rows[i].Listed);
		values[2] = Int32GetDatum((int32) rows[i].Rules);
		tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
	}
	return (Datum) 0;
}
