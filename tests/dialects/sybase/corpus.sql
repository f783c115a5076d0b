-- Statements of the Sybase dialect, one a line: each parses and prints back (kit_data.h).
-- Read at the default family, Sybase Anywhere. Lossy prints: FOR, OPTION and the table and
-- join hints are dropped, JOIN without ON prints as a comma.
SELECT a FROM t
;; SELECT a FROM t ;;
SELECT FROM t
SELECT a FROM
SELECT * FROM t
SELECT t.*, u.* FROM t, u
SELECT ALL a FROM t
SELECT DISTINCT a, b FROM t
SELECT FIRST a FROM t ORDER BY a
SELECT FIRST 5 a FROM t
SELECT TOP 10 a FROM t
SELECT TOP 10 * FROM t
SELECT DISTINCT TOP 10 START AT 5 a FROM t
SELECT TOP (1 + 2) START AT :p a FROM t
SELECT TOP @n a FROM t
SELECT a = b + 1, c AS d, e f, g 'h', i AS "j" FROM t
SELECT a FROM t UNION ALL SELECT b FROM u
SELECT a FROM t UNION SELECT b FROM u EXCEPT SELECT c FROM v INTERSECT SELECT d FROM w
(SELECT a FROM t) UNION (SELECT b FROM u)
SELECT a FROM t UNION SELECT b FROM u ORDER BY 1
WITH c AS (SELECT a FROM t), d AS (SELECT b FROM u) SELECT a FROM c, d
SELECT a FROM t WHERE a > 1 GROUP BY a, b HAVING count(*) > 2 ORDER BY a ASC, b DESC
SELECT a FROM t FOR BROWSE
SELECT a FROM t FOR XML AUTO, ELEMENTS
SELECT a FROM t FOR XML RAW, XMLDATA, ELEMENTS, BINARY BASE64
SELECT a FROM t FOR XML EXPLICIT
SELECT a FROM t OPTION (FAST 10, MAXDOP 2, HASH JOIN)
SELECT a FROM t OPTION (HASH GROUP, ORDER GROUP, CONCAT UNION, MERGE UNION, MERGE JOIN, LOOP JOIN, FORCE ORDER, ROBUST PLAN, KEEP PLAN, KEEPFIXED PLAN, EXPAND VIEWS, HASH UNION)
SELECT a FROM t ORDER BY a FOR XML AUTO OPTION (FAST 1)
SELECT a FROM t a, u AS b
SELECT a FROM t JOIN u
SELECT a FROM t CROSS JOIN u
SELECT a FROM t JOIN u ON t.a = u.a INNER JOIN v ON v.a = u.a
SELECT a FROM t LEFT JOIN u ON c = 1 RIGHT OUTER JOIN v ON c = 2 FULL OUTER MERGE JOIN w ON c = 3
SELECT a FROM t LEFT LOOP JOIN u ON c = 1 INNER HASH JOIN v ON c = 2 RIGHT REMOTE JOIN w ON c = 3
SELECT a FROM t JOIN u JOIN v ON x = 1 ON y = 2
SELECT a FROM t JOIN u JOIN v ON x = 1
SELECT a FROM t NOLOCK
SELECT a FROM t WITH (NOLOCK, HOLDLOCK)
SELECT a FROM t x (HOLDLOCK)
SELECT a FROM t WITH (FASTFIRSTROW, PAGLOCK, READCOMMITED, READPAST, READUNCOMMITED, REPEATABLEREAD, ROWLOCK, SERIALIZABLE, TABLOCK, TABLOCKX, UPDLOCK, XLOCK)
SELECT a FROM t WITH ()
SELECT a FROM t (NOLOCK)
SELECT a FROM @@ f(1) x
SELECT a FROM (SELECT a FROM t) x
SELECT a FROM (SELECT a FROM t)
SELECT a FROM (t JOIN u ON c = 1)
SELECT a FROM f(1, 2) AS x, g()
SELECT a FROM srv.db.dbo.t, db..t, .t, ..t
SELECT a FROM t WHERE a = 1 AND b = 2 OR c = 3
SELECT a FROM t WHERE NOT a LIKE 'x%' AND a NOT LIKE 'x!%' ESCAPE '!' AND NOT NOT b = 1
SELECT a FROM t, u WHERE t.a *= u.a AND t.b =* u.b AND t.c * = u.c
SELECT a FROM t WHERE a != b AND a !> b AND a !< b AND a <> b AND a <= b AND a >= b AND a < b
SELECT a FROM t WHERE a > ALL (SELECT b FROM u) AND a = SOME (SELECT b FROM u) AND a < ANY (SELECT b FROM u)
SELECT a FROM t WHERE a IN (1, 2) AND b NOT IN (SELECT b FROM u)
SELECT a FROM t WHERE a BETWEEN 1 AND 2 AND b NOT BETWEEN 3 AND 4
SELECT a FROM t WHERE a IS NULL AND b IS NOT NULL
SELECT a FROM t WHERE a IS TRUE AND b IS NOT FALSE AND c IS UNKNOWN
SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u) AND (a = 1) AND (a + 1) > 2 AND :p
SELECT a + b * c, a - b - c, a || b + c, a & b * c, a | b ^ c, a / b % c FROM t
SELECT -1, - -x, ~ x, +a, -a * b FROM t
SELECT count(*), count(DISTINCT x), sum(ALL x), avg(x), f(DISTINCT x), f() FROM t
SELECT count_big(*), count_big(x), list(x), stddev(DISTINCT x), min(x), max(x) FROM t
SELECT @@version, @@ version, f_version, f_Version, null, current_timestamp, current_user, session_user, system_user FROM t
SELECT 1, 1.5, 1.5e-3, .5, 1., 0x1F, 'it''s' FROM t
SELECT (1), (SELECT 1) FROM t
SELECT db..t.c, s.d.o.t.c, t.identitycol, rowguidcol, .t.c FROM t
SELECT row_number() OVER (PARTITION BY a, b ORDER BY c DESC), rank() OVER (), sum(a) OVER (ORDER BY b) FROM t
SELECT CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END, CASE WHEN a = 1 THEN 'a' END FROM t
SELECT IF a > 1 THEN 'x' ENDIF, IF a > 1 AND b < 2 THEN 'x' ELSE 'y' ENDIF FROM t
SELECT CAST(x AS char), CAST(x AS char(10)), CAST(x AS int), CAST(x AS dbo.money_t) FROM t
SELECT CONVERT(varchar(10), d, 112), CONVERT(int, d) FROM t
SELECT CAST(x AS national character varying(20)), CAST(x AS numeric(10,2)), CAST(x AS float(53)), CAST(x AS decimal) FROM t
SELECT CAST(a AS bigint), CAST(a AS integer), CAST(a AS smallint), CAST(a AS tinyint), CAST(a AS bit), CAST(a AS real) FROM t
SELECT CAST(a AS money), CAST(a AS smallmoney), CAST(a AS datetime), CAST(a AS smalldatetime), CAST(a AS text), CAST(a AS ntext) FROM t
SELECT CAST(a AS national text), CAST(a AS image), CAST(a AS cursor), CAST(a AS double precision), CAST(a AS sql_variant), CAST(a AS table) FROM t
SELECT CAST(a AS timestamp), CAST(a AS rowversion), CAST(a AS uniqueidentifier), CAST(a AS xml), CAST(a AS nchar(2)), CAST(a AS nvarchar(3)) FROM t
SELECT CAST(a AS binary(4)), CAST(a AS varbinary(5)), CAST(a AS binary varying(6)), CAST(a AS character), CAST(a AS dec(5)) FROM t
SELECT {d '2020-01-31'}, {T '10:00:00'}, {ts '2020-01-31 10:00:00'}, {guid '00000000-0000-0000-0000-000000000000'} FROM t
SELECT {call p}, {call p(1)}, {?= call p(1)}, {fn ucase(a)} FROM t
SELECT ?, ?1, :name, @x, @[my var], :"q" FROM t
SELECT [Order Details].[a]]b], "x""y" FROM [Order Details]
SELECT count, left(name, 3), right(name, 3), char(65), xml, nolock, t.true FROM t
SELECT #tmp.a, a#b@c$ FROM #tmp
SELECT a FROM t /* a /* nested */ comment */ WHERE a = 1 -- line
