-- The functions of the extension, against the answers of the other faces.
CREATE EXTENSION shunshu;
SET datestyle = ISO, YMD;

-- Holidays: a substitute holiday, a citizens' holiday, an equinox day, a
-- day that is none, and the formula sets apart (2055's vernal equinox).
SELECT d, shunshu.is_holiday(d), shunshu.holiday_name(d), shunshu.holiday_name(d, 'en')
FROM unnest('{2019-05-06,2019-04-30,2026-03-20,2026-05-07,1948-07-19,1949-01-01}'::date[]) AS d;
SELECT shunshu.is_holiday('2055-03-20', 'previous') AS previous,
       shunshu.is_holiday('2055-03-20', 'new') AS new,
       shunshu.is_holiday('2055-03-21') AS ephemeris;

SELECT * FROM shunshu.holidays(2019) WHERE day BETWEEN '2019-04-28' AND '2019-05-06';
SELECT count(*), min(day), max(day) FROM shunshu.holidays(2026);
SELECT day, name, kind, provisional FROM shunshu.holidays(date '2032-09-19', date '2032-09-23');
SELECT count(*) FROM shunshu.holidays(date '2027-01-01', date '2026-12-31');
SELECT shunshu.next_holiday('2026-05-07'), shunshu.previous_holiday('2026-05-07'),
       shunshu.next_holiday('9999-12-24'), shunshu.previous_holiday('1948-07-20');

-- Business days: the four calendars on the days they part.
SELECT c, shunshu.is_business_day('2026-01-02', c) AS jan2,
       shunshu.is_business_day('2026-12-29', c) AS dec29,
       shunshu.is_business_day('2020-10-01', c) AS oct1_2020
FROM unnest('{national,banks,government,exchange}'::text[]) AS c;
-- Closed and open days: an open day wins over a holiday.
SELECT shunshu.is_business_day('2026-05-07', closed => '{2026-05-07}') AS closed,
       shunshu.is_business_day('2026-05-05', open => '{2026-05-05}') AS opened;

-- One call site, a new calendar on each row: each answers from its own.
SELECT f, c, shunshu.is_holiday('2055-03-20', f) AS holiday,
       shunshu.is_business_day('2026-01-05', 'national', c) AS business
FROM (VALUES ('previous', '{}'::date[]), ('new', '{2026-01-05}'), ('previous', '{2026-01-05}'),
             ('previous', '{}')) AS v(f, c);
SELECT shunshu.holiday_name('2027-01-11', official => l) AS name
FROM (VALUES (''::bytea), (convert_to('2027/1/1,元日', 'UTF8')),
             (convert_to('2027/1/11,成人の日', 'UTF8')), (''::bytea)) AS v(l);

-- Rolls, and numpy's offsets (roll first, then move).
SELECT r, shunshu.business_adjust('2026-05-03', r, 'banks') AS may3,
       shunshu.business_adjust('2026-05-31', r) AS may31
FROM unnest('{following,preceding,modified_following,modified_preceding}'::text[]) AS r;
SELECT shunshu.business_add('2026-04-30', 1, 'banks') AS next,
       shunshu.business_add('2026-05-03', 0) AS rolled,
       shunshu.business_add('2026-05-03', -1, 'national', 'preceding') AS back,
       shunshu.business_add('2026-05-08', -3) AS minus3;

-- Counts over [from, to), and reversed spans as (to, from] negated.
SELECT shunshu.business_days_between('2026-01-01', '2027-01-01', 'banks') AS year_banks,
       shunshu.business_days_between('2026-05-01', '2026-05-08') AS week,
       shunshu.business_days_between('2026-05-08', '2026-05-01') AS reversed,
       shunshu.business_days_between('2026-05-07', '2026-05-07') AS empty;

-- The reasons, with the stable keys of the other faces.
SELECT * FROM shunshu.closed_reasons('2020-10-01', 'exchange', 'en');
SELECT * FROM shunshu.closed_reasons('2026-01-03', 'banks');
SELECT * FROM shunshu.closed_reasons('2026-01-02', closed => '{2026-01-02}', lang => 'en');
SELECT count(*) FROM shunshu.closed_reasons('2026-05-07');

-- Marked as they are: an index expression, a generated column, a parallel plan.
CREATE TABLE orders (id int PRIMARY KEY, placed date NOT NULL,
                     due date GENERATED ALWAYS AS (shunshu.business_add(placed, 3, 'banks')) STORED);
INSERT INTO orders (id, placed)
SELECT i, date '2026-01-01' + i FROM generate_series(0, 729) AS i;
CREATE INDEX orders_placed_closed ON orders (placed) WHERE NOT shunshu.is_business_day(placed, 'banks');
CREATE INDEX orders_placed_holiday ON orders ((shunshu.holiday_name(placed)));
ANALYZE orders;
SELECT placed, due FROM orders WHERE placed IN ('2026-04-30', '2026-12-30');
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT id FROM orders WHERE shunshu.holiday_name(placed) = '元日';
SELECT placed, due FROM orders WHERE shunshu.holiday_name(placed) = '元日' ORDER BY placed;
EXPLAIN (COSTS OFF) SELECT count(*) FROM orders WHERE NOT shunshu.is_business_day(placed, 'banks');
SELECT count(*) FROM orders WHERE NOT shunshu.is_business_day(placed, 'banks');
RESET enable_seqscan;
-- Updating the row works the generated column out again.
UPDATE orders SET placed = '2026-05-01' WHERE id = 0 RETURNING placed, due;

SET force_parallel_mode = on;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
SET max_parallel_workers_per_gather = 2;
EXPLAIN (COSTS OFF)
SELECT count(*) FILTER (WHERE shunshu.is_holiday(placed)) FROM orders;
SELECT count(*) FILTER (WHERE shunshu.is_holiday(placed)) AS holidays,
       sum(shunshu.business_days_between(placed, due, 'banks')) AS spans
FROM orders;
RESET ALL;

DROP TABLE orders;
DROP EXTENSION shunshu;
