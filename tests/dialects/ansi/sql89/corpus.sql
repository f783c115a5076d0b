-- Statements of the ANSI SQL-89 dialect, one a line: each parses and prints back (kit_data.h).
SELECT a FROM t
;select a from t;
select a from t union all select b from u except select c from v intersect select d from w order by 1 desc, 2 asc
(select a from t) union (select b from u)
select from t
select a from
select all a, b c, d as e, f 'g', h = i + 1, t.*, s.t.* from t
select distinct a from t where a = 1 group by a having count(*) > 1
select * from a, b, c
select * from (a, b), c
select * from a x, b y, (select x from t) s, f(1, 2) g, k.l.c.s.t5
select * from t name, u left, v join
select a from t where a = 1 or b = 2 and not c = 3 and not not d = 4
select a from t where a not like 'x%' escape '!' and b between 1 and 2 and c not in (1, 2) and d in (select x from u)
select a from t where a is not null and b > all (select x from u) and c !< some (select x from u) and d !> any (select x from u)
select a from t where exists (select 1 from u) and (a = 1 or b = 2) and user = 'x' and current_date = 1
select a from t where :p and ? = 1 and @q = ?x and :[order date] = ?"x"
select a || b + c, a * b / c % d, -a, ~ a, +a, 1, 1.5, .5e-3, 0x1F, 'it''s', null from t
select current_timestamp, current_user, session_user, system_user, current_date from t
select count(*), count(x), sum(distinct x), avg(all x), min(x), max(x), upper(a), extract(x), trim(a), s.f() from t
select case a when 1 then 'x' else 'z' end, case when a = 1 then 'x' end from t
select cast(a as int), cast(a as integer), cast(a as smallint), cast(a as real), cast(a as double precision) from t
select cast(a as char), cast(a as character(10)), cast(a as float(5)), cast(a as decimal(10, 2)), cast(a as dec), cast(a as numeric(7)), cast(a as varchar), cast(a as date) from t
select trim(both 'x' from s), trim(leading from s), trim(trailing 'y' from s), trim(from s) from t
select {d '2001-02-03'}, {t '04:05:06'}, {ts '2001-02-03 04:05:06'}, {guid 'a1'}, {?= call p(1)}, {call p}, {fn ucase(a)} from t
select ada, c, "catalog-name", Row-Count, table-name, character-set-name, message-octet-length, name, type, true, false, t, d from t
select date '2001-01-02' from t
