-- The extension in the sqlite3 shell: each function once, the table-valued
-- ones, and errors as the shell shows them.
.headers on
.mode list
.echo on
SELECT shunshu_is_holiday('2019-05-06') AS substitute, shunshu_is_holiday('2026-05-07') AS none,
       shunshu_is_holiday('2055-03-20', 'previous') AS previous, shunshu_is_holiday('2055-03-20', 'new') AS new;
SELECT shunshu_holiday_name('2019-04-30') AS ja, shunshu_holiday_name('2019/4/30', 'en') AS en,
       shunshu_holiday_name('2026-05-07') IS NULL AS none;
SELECT shunshu_next_holiday('2026-05-07') AS next, shunshu_previous_holiday('2026-05-07') AS previous,
       shunshu_next_holiday('9999-12-24') IS NULL AS none;
SELECT * FROM shunshu_holidays('2019-04-28', '2019-05-06');
SELECT count(*), min(day), max(day) FROM shunshu_holidays(2026);
SELECT day, kind, provisional FROM shunshu_holidays('2032-09-19', '2032-09-23');
SELECT day, name FROM shunshu_holidays(2055, NULL, 'previous') WHERE day LIKE '2055-03-%';
SELECT shunshu_is_business_day('2026-01-02') AS national, shunshu_is_business_day('2026-01-02', 'banks') AS banks,
       shunshu_is_business_day('2026-05-07', 'national', '2026-05-07') AS closed,
       shunshu_is_business_day('2026-05-05', 'national', '', '["2026-05-05"]') AS opened;
SELECT shunshu_business_adjust('2026-05-03') AS following,
       shunshu_business_adjust('2026-05-31', 'modified_following') AS modified,
       shunshu_business_add('2026-04-30', 1, 'banks') AS next,
       shunshu_business_add('2026-05-03', -1, 'national', 'preceding') AS back;
SELECT shunshu_business_days_between('2026-01-01', '2027-01-01', 'banks') AS year_banks,
       shunshu_business_days_between('2026-05-08', '2026-05-01') AS reversed;
SELECT * FROM shunshu_closed_reasons('2020-10-01', 'exchange', 'en');
SELECT * FROM shunshu_closed_reasons('2026-01-03', 'banks');
-- The official list, from the file as published.
SELECT count(*), min(day), max(day) FROM shunshu_read_official(readfile('official-2027.csv'));
SELECT shunshu_holiday_name('2027-05-10', 'ja', 'ephemeris', readfile('official-2027.csv')) AS listed,
       shunshu_business_add('2027-05-07', 1, 'national', 'following', '', '', 'ephemeris',
                            readfile('official-2027.csv')) AS added;
-- The years a list holds far short of the rules: none here, one for a year of one day.
SELECT count(*) FROM shunshu_official_incomplete_years(readfile('official-2027.csv'));
SELECT * FROM shunshu_official_incomplete_years('2030/5/7,特別の休日');
-- Errors: the calendar's message, never a null.
SELECT shunshu_is_holiday('2027-02-30');
SELECT shunshu_is_holiday('10000-01-01');
SELECT shunshu_is_holiday(20270101);
SELECT shunshu_is_holiday('2301-03-21');
SELECT shunshu_is_holiday('2027-01-01', 'Ephemeris');
SELECT shunshu_is_business_day('2027-01-01', 'bank');
SELECT shunshu_business_adjust('2027-01-01', 'nearest');
SELECT shunshu_business_add('2027-01-01', 1.5);
SELECT shunshu_business_add('9999-12-30', 5);
SELECT shunshu_is_business_day('2027-01-04', 'national', '2027-01-04,2027-01-32');
SELECT * FROM shunshu_holidays(10000);
SELECT * FROM shunshu_holidays;
SELECT * FROM shunshu_read_official('2027/1/1');
SELECT * FROM shunshu_official_incomplete_years('2030/5/7,x', 'old');
SELECT shunshu_is_holiday();
-- A null gives a null, as SQLite's own date functions do.
SELECT shunshu_is_holiday(NULL) IS NULL, shunshu_business_add('2027-01-01', NULL) IS NULL;
