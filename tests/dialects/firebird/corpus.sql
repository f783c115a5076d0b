-- Statements of the Firebird dialect, one a line: each parses and prints back (kit_data.h).
-- Printed at svFirebird3, each is prepared by a Firebird 3 server over the schema of
-- firebird_server_test.cpp, but those after a note "-- outside Firebird 3: why".
SELECT a FROM t
SELECT a, b AS c, d e, t.* FROM t
SELECT * FROM t WHERE a = 1 AND b <> 2 OR NOT c < 3
SELECT a FROM t WHERE a != 1 AND b !< 2 AND c !> 3 AND d >= 4 AND e <= 5
SELECT FIRST 10 SKIP 20 DISTINCT a FROM t
SELECT FIRST 10 a FROM t
SELECT SKIP 5 a FROM t
SELECT FIRST (5 + 5) SKIP ? a FROM t
-- outside Firebird 3: named parameters
SELECT FIRST :n ALL a FROM t
-- outside Firebird 3: SELECT TRANSACTION is embedded SQL
SELECT TRANSACTION tr FIRST 1 a FROM t
WITH x AS (SELECT 1 AS v FROM t) SELECT * FROM x
WITH RECURSIVE r (n) AS (SELECT 1 FROM t UNION ALL SELECT n + 1 FROM r WHERE n < 5) SELECT n FROM r
WITH a AS (SELECT 1 AS v FROM t), b AS (SELECT 2 AS w FROM t) SELECT v, w FROM a, b
SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v ORDER BY 1
SELECT a FROM t ORDER BY a DESC NULLS LAST, b ASC NULLS FIRST, c NULLS LAST
SELECT a FROM t ORDER BY a ROWS 5
SELECT a FROM t ROWS 1 TO 10
SELECT a FROM t FOR UPDATE
SELECT a FROM t FOR UPDATE OF a, b
SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b ROWS 3)
SELECT a FROM t WHERE x IN (WITH c AS (SELECT 1 AS v FROM t) SELECT v FROM c)
SELECT x FROM (SELECT a FROM t) AS d (x)
SELECT a FROM (SELECT a FROM t) d
SELECT x FROM (WITH c AS (SELECT 1 AS v FROM t) SELECT v FROM c) AS d (x)
-- outside Firebird 3: it names no columns after a procedure's alias
SELECT c1 FROM p(1, 'x') AS r (c1, c2)
SELECT a FROM p(1) r
SELECT a FROM p0()
SELECT t.a FROM (t JOIN u ON t.a = u.a)
SELECT t.a FROM t JOIN u ON t.a = u.a LEFT JOIN v ON v.b = u.b
SELECT t.a FROM t INNER JOIN u ON t.a = u.a RIGHT OUTER JOIN v ON v.b = u.b FULL JOIN w ON w.c = v.c
SELECT t.a FROM t LEFT OUTER JOIN u JOIN v ON v.a = u.a ON u.b = t.b
SELECT t.a FROM t, u WHERE t.a = u.a
SELECT a FROM t PLAN (t NATURAL)
SELECT a FROM t WHERE a = 1 AND b = 2 PLAN (t INDEX (i1, i2))
SELECT a FROM t WHERE b = 2 PLAN (t ORDER i1 INDEX (i2)) ORDER BY a
SELECT a FROM t PLAN (t ORDER i1) ORDER BY a
SELECT t.a FROM t, u WHERE u.a = t.a PLAN JOIN (t NATURAL, u INDEX (pk_u))
SELECT a FROM t PLAN SORT (t NATURAL)
SELECT t.a FROM t, u WHERE t.b = u.b PLAN SORT MERGE (SORT (t NATURAL), SORT (u NATURAL))
SELECT t.a FROM t, u WHERE t.b = u.b PLAN MERGE (SORT (t NATURAL), SORT (u NATURAL))
SELECT a FROM t PLAN ((t NATURAL))
-- outside Firebird 3: it separates the streams of a bracketed plan with commas, the dialect with blanks
SELECT a FROM t, u PLAN (t NATURAL u NATURAL)
SELECT t.a FROM t, u WHERE t.b = u.b PLAN JOIN ((SORT (t NATURAL), SORT (u NATURAL)))
SELECT a FROM t PLAN SORT ((t NATURAL))
SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1 PLAN (t NATURAL) ORDER BY a
SELECT a FROM t WHERE a IS NULL AND b IS NOT NULL
SELECT a FROM t WHERE a IS DISTINCT FROM b AND c IS NOT DISTINCT FROM d
SELECT a FROM t WHERE name SIMILAR TO 'A%' AND name NOT SIMILAR TO 'A%' ESCAPE '\'
SELECT a FROM t WHERE a LIKE 'x%' ESCAPE '\' AND b NOT LIKE 'y'
SELECT a FROM t WHERE a BETWEEN 1 AND 2 AND b NOT BETWEEN 3 AND 4
SELECT a FROM t WHERE a IN (1, 2, 3) AND b NOT IN (SELECT b FROM u)
SELECT a FROM t WHERE a CONTAINING 'x' AND b NOT CONTAINING 'y'
SELECT a FROM t WHERE a STARTING 'x' AND b STARTING WITH 'y' AND c NOT STARTING WITH 'z'
SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u) AND SINGULAR (SELECT 1 FROM v)
SELECT a FROM t WHERE a = ANY (SELECT b FROM u) AND a > ALL (SELECT c FROM v) AND a < SOME (SELECT d FROM w)
SELECT a FROM t WHERE a = TRUE OR b = FALSE
SELECT a FROM t WHERE a = ? AND b = ?
-- outside Firebird 3: named parameters, and a parameter alone as a condition
SELECT a FROM t WHERE ? AND :p = 1 AND @q = 2
SELECT CASE WHEN a = 1 THEN 2 ELSE 3 END, CASE a WHEN 1 THEN 'x' END FROM t
SELECT CAST(a AS BIGINT), CAST(b AS INT), CAST(c AS VARCHAR(10)), CAST(d AS NUMERIC(10, 2)), CAST(e AS DOUBLE PRECISION), CAST(f AS d_code) FROM t
SELECT CAST(a AS CHAR(5)), CAST(b AS NATIONAL CHARACTER VARYING(3)), CAST(c AS NCHAR), CAST(d AS BLOB), CAST(e AS TIMESTAMP) FROM t
SELECT IIF(a > 1, 'x', 'y'), iif(a = 1, b, c) FROM t
SELECT SUBSTRING(s FROM 2 FOR 3), SUBSTRING(s FROM 2) FROM t
SELECT DATEADD(1 DAY TO d), DATEADD(DAY, 1, d), DATEDIFF(DAY FROM a TO b), DATEDIFF(WEEK, a, b) FROM t
SELECT OVERLAY(a PLACING 'x' FROM 2 FOR 3), OVERLAY(a PLACING 'x' FROM 2) FROM t
SELECT POSITION('a' IN s), POSITION('a', s, 2), POSITION('a', s) FROM t
SELECT TRIM(x), TRIM(LEADING FROM x), TRIM(BOTH 'a' FROM x), TRIM(TRAILING 'b' FROM x), TRIM('c' FROM x) FROM t
SELECT EXTRACT(WEEK FROM d), EXTRACT(YEAR FROM d), EXTRACT(WEEKDAY FROM d), EXTRACT(MILLISECOND FROM CURRENT_TIMESTAMP) FROM t
-- outside Firebird 3: time zones come with Firebird 4
SELECT EXTRACT(TIMEZONE_HOUR FROM d), EXTRACT(TIMEZONE_MINUTE FROM d) FROM t
SELECT LEFT(name, 3), RIGHT(name, 2), ABS(1), PI() FROM t
SELECT COUNT(DISTINCT a), avg(ALL b), SUM(c), MAX(d), MIN(e) FROM t
SELECT DATE '2024-01-31', TIME '10:00:00', TIMESTAMP '2024-01-31 10:00:00' FROM t
SELECT CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP, CURRENT_CONNECTION, CURRENT_ROLE, CURRENT_USER, CURRENT_TRANSACTION, USER, RDB$DB_KEY FROM t
SELECT x'4142', X'00ff', 'it''s', 0x1F, 1.5, 2e3, NULL FROM t
SELECT -a, +b, s || name, a * b / c - e FROM t
-- outside Firebird 3: it has no ~ operator
SELECT ~c FROM t
SELECT (SELECT MAX(b) FROM u) AS m FROM t
-- outside Firebird 3: it reserves TRIM, and the schema has none of these columns
SELECT trim, iif, t, d, ts, guid, call, fn, "true" FROM t
SELECT "Count", "select" FROM "My Table"
-- outside Firebird 3: ODBC escapes
SELECT {d '2024-01-01'}, {t '10:00:00'}, {ts '2024-01-01 10:00:00'}, {guid 'x'}, {fn f(1)}, {call p(1)}, {?= call q} FROM t
;SELECT a FROM t;
SELECT a FROM t -- line comment
SELECT a /* block /* nested */ comment */ FROM t
