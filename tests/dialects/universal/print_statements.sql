SELECT a, b AS bb, t.c cc, 1 + 2 * (3 - d) FROM t
SELECT DISTINCT t1.a, t2.b FROM s.t1 INNER JOIN t2 ON t1.a = t2.a AND t1.b = t2.b LEFT OUTER JOIN db.s.t3 x ON x.a = t2.a OR x.b IS NULL, t4 AS y CROSS JOIN t5
SELECT a FROM t WHERE (a = 1 AND b = 2 OR c = 3) AND NOT (d BETWEEN 1 AND 2 OR e LIKE 'x%') AND f IN (1, 2, 3) AND g NOT IN (SELECT g FROM u WHERE u.h = t.h) AND EXISTS (SELECT 1 FROM v)
SELECT CASE WHEN a = 1 THEN 'one' WHEN a = 2 THEN 'two' ELSE 'many' END AS n, CASE b WHEN 1 THEN c END, CAST(a AS DECIMAL(10,2)), COALESCE(a, b, 0), UPPER(c) FROM t
SELECT a, COUNT(*), SUM(DISTINCT b), MAX(c) FROM t WHERE c = 1 GROUP BY a, b HAVING SUM(c) > 10 AND MIN(d) < 2 ORDER BY a DESC, 2 ASC
SELECT a FROM (SELECT a FROM t UNION SELECT b FROM u) x JOIN (SELECT c FROM v WHERE c > (SELECT MAX(d) FROM w)) y ON x.a = y.c
SELECT (SELECT COUNT(*) FROM u WHERE u.a = t.a) AS cnt, a FROM t UNION ALL SELECT 1, b FROM u EXCEPT SELECT 2, c FROM v
SELECT "Mixed Name", "c""d", [my column], lower_name, POSITION(a, b), SUBSTRING(c FROM 1 FOR 2), SUBSTRING(c, 2, 3) FROM [my table] WHERE b = :p AND c = ? AND d = @"quoted"
