-- Every error is an SQL error with its SQLSTATE and the calendar's message,
-- never a crash of the backend.
CREATE EXTENSION shunshu;
SET datestyle = ISO, YMD;

CREATE FUNCTION pg_temp.error_of(query text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE query;
  RETURN 'no error';
EXCEPTION WHEN OTHERS THEN
  RETURN SQLSTATE || ': ' || SQLERRM;
END
$$;

SELECT q, pg_temp.error_of(q) FROM (VALUES
  -- Dates outside 0001..9999, PostgreSQL's infinities, and years past the ephemeris.
  ($$SELECT shunshu.is_holiday('10000-01-01')$$),
  ($$SELECT shunshu.is_holiday('0001-01-01 BC')$$),
  ($$SELECT shunshu.is_holiday('4713-01-01 BC')$$),
  ($$SELECT shunshu.is_holiday('5874897-12-31')$$),
  ($$SELECT shunshu.is_holiday('infinity')$$),
  ($$SELECT shunshu.holiday_name('-infinity')$$),
  ($$SELECT shunshu.is_holiday('2301-03-21')$$),
  ($$SELECT shunshu.is_holiday('2301-03-21', 'new')$$),
  ($$SELECT * FROM shunshu.holidays(0)$$),
  ($$SELECT * FROM shunshu.holidays(10000)$$),
  ($$SELECT * FROM shunshu.holidays(date '2300-12-01', date '2301-12-31')$$),
  ($$SELECT shunshu.next_holiday('infinity')$$),
  ($$SELECT shunshu.is_business_day('2026-01-05', closed => '{infinity}')$$),
  ($$SELECT shunshu.is_business_day('2026-01-05', open => '{2026-01-05,NULL}')$$),
  ($$SELECT shunshu.business_add('9999-12-30', 5)$$),
  ($$SELECT shunshu.business_add('0001-01-03', -5)$$),
  ($$SELECT shunshu.business_days_between('2026-01-01', '10000-01-01')$$),
  -- Unknown names.
  ($$SELECT shunshu.is_holiday('2026-01-01', 'Ephemeris')$$),
  ($$SELECT shunshu.holiday_name('2026-01-01', 'fr')$$),
  ($$SELECT shunshu.is_business_day('2026-01-01', 'bank')$$),
  ($$SELECT shunshu.business_adjust('2026-01-01', 'following ')$$),
  ($$SELECT shunshu.business_add('2026-01-01', 1, 'national', 'nearest')$$),
  ($$SELECT * FROM shunshu.closed_reasons('2026-01-01', 'nyse')$$),
  ($$SELECT * FROM shunshu.closed_reasons('2026-01-01', lang => '')$$),
  -- Malformed official lists: no day, a bad date, a date twice, bytes no text.
  ($$SELECT * FROM shunshu.read_official('')$$),
  ($$SELECT * FROM shunshu.read_official('\x00ff'::bytea)$$),
  ($$SELECT * FROM shunshu.read_official(convert_to('2027/2/30,x', 'UTF8'))$$),
  ($$SELECT * FROM shunshu.read_official(convert_to(E'2027/1/1,a\n2027-01-01,b', 'UTF8'))$$),
  ($$SELECT shunshu.is_holiday('2027-01-01', official => convert_to('1900/1/1,x', 'UTF8'))$$),
  ($$SELECT * FROM shunshu.official_incomplete_years('')$$),
  ($$SELECT * FROM shunshu.official_incomplete_years(convert_to('2027/1/1,x', 'UTF8'), 'old')$$)
) AS cases(q);

-- Strict: a null argument gives null, as for the built-in functions.
SELECT shunshu.is_holiday(NULL) IS NULL AS day, shunshu.holiday_name('2026-01-01', NULL) IS NULL AS lang,
       shunshu.business_add('2026-01-01', NULL) IS NULL AS n;
-- The backend is still there.
SELECT shunshu.is_holiday('2026-01-01');

DROP EXTENSION shunshu;
