-- The official list: its file read from bytes, and the other functions
-- answering from it in the years it names.
CREATE EXTENSION shunshu;
SET datestyle = ISO, YMD;

-- The Cabinet Office's file as it is published (Shift_JIS), read on the
-- server; and a list of the client's own, as text.
SELECT count(*), min(day), max(day) FROM shunshu.read_official(pg_read_binary_file('syukujitsu-1955-2026-sjis.csv'));
SELECT * FROM shunshu.read_official(pg_read_binary_file('syukujitsu-1955-2026-sjis.csv')) WHERE day >= '2026-11-01';
SELECT * FROM shunshu.read_official(pg_read_binary_file('official-2027.csv')) WHERE day BETWEEN '2027-05-01' AND '2027-05-31';

-- A law change reaches the database as a row: the list kept in a table,
-- given to the functions through "official".
CREATE TABLE official_list (file bytea NOT NULL);
INSERT INTO official_list VALUES (pg_read_binary_file('official-2027.csv'));
SELECT shunshu.is_holiday('2027-05-10') AS rules,
       shunshu.is_holiday('2027-05-10', official => (SELECT file FROM official_list)) AS listed,
       shunshu.holiday_name('2027-05-10', 'en', official => (SELECT file FROM official_list)) AS name;
SELECT day, name, kind FROM shunshu.holidays(2027, official => (SELECT file FROM official_list))
WHERE day BETWEEN '2027-05-01' AND '2027-05-31';
SELECT shunshu.next_holiday('2027-05-06', official => (SELECT file FROM official_list)) AS next,
       shunshu.business_add('2027-05-07', 1, official => (SELECT file FROM official_list)) AS add,
       shunshu.business_days_between('2027-05-01', '2027-06-01', official => (SELECT file FROM official_list)) AS may,
       shunshu.business_days_between('2027-05-01', '2027-06-01') AS may_rules;
SELECT * FROM shunshu.closed_reasons('2027-05-10', 'banks', 'en', official => (SELECT file FROM official_list));
-- Years the list does not name follow the rules.
SELECT shunshu.holiday_name('2028-01-01', official => (SELECT file FROM official_list));

-- Over many rows, one list read once per call site: the days of the year
-- where the list and the rules part (this list leaves out 2027-02-11).
SELECT d::date AS day, shunshu.holiday_name(d::date, official => l.file) AS listed,
       shunshu.holiday_name(d::date) AS rules
FROM generate_series(date '2027-01-01', date '2027-12-31', interval '1 day') AS d, official_list AS l
WHERE shunshu.is_holiday(d::date, official => l.file) <> shunshu.is_holiday(d::date);

-- The list in a generated column's calendar: a new list is a new row, and an
-- UPDATE works the column out again.
CREATE TABLE payments (id int PRIMARY KEY, list bytea NOT NULL, due date NOT NULL,
                       settle date GENERATED ALWAYS AS (shunshu.business_adjust(due, official => list)) STORED);
INSERT INTO payments VALUES (1, convert_to('2027/1/1,元日', 'UTF8'), '2027-05-10');
SELECT due, settle FROM payments;
UPDATE payments SET list = (SELECT file FROM official_list) RETURNING due, settle;

-- The years a list holds far short of the rules, as --official warns of
-- them: none for a whole list, a year of one day, a list cut short.
SELECT * FROM shunshu.official_incomplete_years((SELECT file FROM official_list));
SELECT * FROM shunshu.official_incomplete_years(convert_to('2030/5/7,特別の休日', 'UTF8'));
SELECT * FROM shunshu.official_incomplete_years(
  (SELECT convert_to(string_agg(day || ',' || name, E'\n' ORDER BY day), 'UTF8')
   FROM shunshu.read_official(pg_read_binary_file('syukujitsu-1955-2026-sjis.csv'))
   WHERE day <= '2018-11-23'),
  formula => 'new');
-- A year the rules cannot give is the list's alone.
SELECT count(*) FROM shunshu.official_incomplete_years(convert_to('2302/1/1,元日', 'UTF8'));

DROP TABLE official_list, payments;
DROP EXTENSION shunshu;
