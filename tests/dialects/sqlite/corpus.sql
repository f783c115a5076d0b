SELECT a FROM t
SELECT a, b AS bb, c cc, d 'dd', e AS "ee", f [ff] FROM t
SELECT * FROM t
SELECT t.* FROM t
SELECT main.t.* FROM main.t
SELECT DISTINCT a FROM t
SELECT ALL a FROM t
SELECT
SELECT FROM t
SELECT * FROM
;;SELECT 1;;
SELECT a FROM t WHERE a = 1 AND b <> 2 OR c != 3 AND d == 4
SELECT a FROM t WHERE a < b = c
SELECT a FROM t WHERE a = b < c
SELECT a FROM t WHERE a = b = c
SELECT a FROM t WHERE a BETWEEN 1 AND 2 AND b = 3
SELECT a FROM t WHERE a NOT BETWEEN b + 1 AND c * 2
SELECT a FROM t WHERE a IS NULL AND b IS NOT null AND c IS d AND e IS NOT 'x'
SELECT a FROM t WHERE a ISNULL OR b NOTNULL
SELECT a FROM t WHERE a NOT LIKE 'x%' ESCAPE '!' AND b GLOB 'x*' AND c REGEXP '^a' AND d MATCH 'w' AND e NOT GLOB 'y'
SELECT a FROM t WHERE a IN (SELECT x FROM u) AND b IN (1, 2) AND c IN (t) AND d NOT IN main.t AND e IN u
SELECT a FROM t WHERE NOT a = 1 AND NOT NOT b
SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a)
SELECT a FROM t GROUP BY a, b HAVING count(*) > 1
SELECT a FROM t HAVING count(*) > 1
SELECT a FROM t ORDER BY a COLLATE nocase DESC, b ASC, c
SELECT a FROM t ORDER BY a COLLATE [binary]
SELECT a FROM t LIMIT 10
SELECT a FROM t LIMIT 10 OFFSET 5
SELECT a FROM t LIMIT 5, 10
SELECT a FROM t ORDER BY a LIMIT ? OFFSET :off
SELECT a FROM t LIMIT 2 * 5 OFFSET (SELECT count(*) FROM u)
SELECT a FROM (SELECT a FROM t LIMIT 3) x
SELECT 1 UNION SELECT 2 UNION ALL SELECT 3 EXCEPT SELECT 4 INTERSECT SELECT 5
SELECT a FROM t UNION SELECT b FROM u ORDER BY 1 LIMIT 10
WITH x AS (SELECT 1) SELECT * FROM x
WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 10) SELECT n FROM r
WITH r('n', m) AS (SELECT 1, 2), s AS (SELECT 3) SELECT * FROM r, s
SELECT * FROM a, b CROSS JOIN c LEFT OUTER JOIN d ON d.x = a.x JOIN e ON e.y = a.y
SELECT * FROM a INNER JOIN b ON 1 LEFT JOIN c ON c.x = b.x
SELECT * FROM (SELECT 1) AS q
SELECT * FROM (SELECT 1) q, (WITH w AS (SELECT 2) SELECT * FROM w)
SELECT * FROM (a JOIN b ON a.x = b.x)
SELECT * FROM (a, (b CROSS JOIN c))
SELECT * FROM json_each(x) j
SELECT * FROM f() AS g
SELECT * FROM main.t AS x, aux.u y, [my db].[my table]
SELECT a FROM t WHERE a + b || c = d
SELECT 1 + 2 * 3, a * b || c, x & y << 2, 1 - 2 - 3, a | b >> c, a % b / c
SELECT -1, - -x, +x, !x, ~ x, ~x FROM t
SELECT nULl, 0x1F, 1.5e3, .5, 1., 'it''s', "dq" FROM t
SELECT [col], `col`, "t"."c", t.OID, rowid, db.t._rowid_, $p FROM t
SELECT count, date, t, fn, avg, glob, like FROM x
SELECT count(*), count(DISTINCT a), sum(ALL b), upper(DISTINCT a), f(), f(*), a.b.c.d(1) FROM t
SELECT char(65), CHAR(66), replace(a, b, c), date('now'), glob('a*', x), like('a%', x), datetime(x, 'utc') FROM t
SELECT total(a), group_concat(b), min(c), max(d) FROM t
SELECT f(x) FILTER (WHERE y > 0) OVER w FROM t
SELECT sum(a) OVER (PARTITION BY b, c ORDER BY d ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW EXCLUDE TIES) FROM t
SELECT sum(a) OVER w, sum(b) OVER (), sum(c) OVER (w ORDER BY a) FROM t WINDOW w AS (PARTITION BY a)
SELECT sum(a) OVER (ORDER BY a 1 PRECEDING), sum(b) OVER (RANGE 5 FOLLOWING), sum(c) OVER (GROUPS CURRENT ROW) FROM t
SELECT sum(a) OVER (ORDER BY a RANGE BETWEEN 1 PRECEDING AND UNBOUNDED FOLLOWING EXCLUDE NO OTHERS) FROM t
SELECT sum(a) OVER (ROWS 2 PRECEDING EXCLUDE CURRENT ROW), sum(b) OVER (ROWS 2 FOLLOWING EXCLUDE GROUP) FROM t
SELECT a FROM t WINDOW w1 AS (PARTITION BY a), w2 AS (w1 ORDER BY b)
SELECT CASE WHEN a THEN 1 END, CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END FROM t
SELECT CASE WHEN a > 1 AND b IS NULL THEN 1 ELSE 2 END FROM t
SELECT CAST(x AS INTEGER), CAST(x AS int8), CAST(x AS double precision), CAST(x AS interval float) FROM t
SELECT CAST(x AS DATE), CAST(x AS time), CAST(x AS TIME(3)), CAST(x AS timestamp with time zone), CAST(x AS timestamp(2) without time zone) FROM t
SELECT CAST(x AS NUMERIC(10, 2)), CAST(x AS decimal(5)), CAST(x AS character varying(20)), CAST(x AS varchar(3)), CAST(x AS bit varying) FROM t
SELECT CAST(x AS blob), CAST(x AS datetime), CAST(x AS [my type]), CAST(x AS main.mytype), CAST(x AS ), CAST(x AS (5)) FROM t
SELECT CAST(x AS binary varying(4)), CAST(x AS varbinary), CAST(x AS nchar(2)), CAST(x AS nvarchar), CAST(x AS text) FROM t
SELECT {d '2020-01-31'}, {t '10:00:00'}, {ts '2020-01-31 10:00:00'}, {guid '00000000-0000-0000-0000-000000000001'} FROM t
SELECT {call p}, {?= call p(1)}, {fn ucase(x)} FROM t
SELECT ?, ?3, :name, @p, :[my id], @"q" FROM t WHERE a = ?1
SELECT (SELECT max(b) FROM u) AS m, (a + 1) * 2 FROM t
SELECT a FROM t WHERE a IN (SELECT b FROM u UNION SELECT c FROM v)
SELECT a -- trailing comment
SELECT /* a /* nested */ comment */ a FROM t
SELECT a FROM t WHERE TRUE AND false
