-- Statements of the ANSI SQL-92 dialect, one a line: each parses and prints back (kit_data.h).
-- Statement, separators and set operators.
SELECT a FROM t
;;select a from t;
select a from t union select b from u except select c from v intersect all select d from w
(select a from t) union all (select b from u) order by 1 desc, 2 asc
select from t
select a from
select all a, distinct_col from t
select distinct a, b from t where a = 1 group by a, b having count(*) > 1 order by a
-- Select items and their aliases.
select *, t.*, s.t.*, a b, a as b, a 'b', a as "b c", x = a + 1, 'y' = b from t
select count.* from t
-- FROM sources and joins.
select a from t1, s.t2 x, c.s.t3 as y, l.c.s.t4, k.l.c.s.t5 z
select a from a join b on a.x = b.x inner join c on c.y = b.y
select a from a left join b on x = 1 left outer join c on y = 1 right join d on z = 1 right outer join e on w = 1 full join f on v = 1 full outer join g on u = 1
select a from a cross join b, c
select a from a join b join c on y = 1 on x = 1
select a from a join b, c on x = 1
select a from a, b join c on x = 1
select a from (a join b on x = 1)
select a from (select a from t) s, (select b from u) as r
select a from ((select a from t))
select a from f(), g(1, 2) g, h(x) as k
select a from t d, u t, v ts
-- Conditions.
select a from t where a = 1 or b = 2 and c = 3
select a from t where not a = 1 and b = 2
select a from t where not not a = 1
select a from t where a not like 'x%' escape '!' and b like 'y'
select a from t where a between 1 and 2 and b not between 3 and 4
select a from t where a not in (1, 2) and b in (select x from u) and c in ((select x from u))
select a from t where a is not null or b is null
select a from t where a > all (select x from u) and b < some (select x from u) and c <> any (select x from u)
select a from t where a = (select max(x) from u) and b = ((select 1))
select a from t where a <> b and a != b and a !< b and a !> b and a <= b and a >= b and a < b and a > b
select a from t where exists (select 1 from u) and not exists (select 2 from u)
select a from t where (a = 1 or b = 2) and ((c = 3))
select a from t where :p and ? and @q = 1
select a from t where x = true
-- Expressions.
select a || b + c, a + b * c, -a * b, - - a, ~ a, +a, a % 2, a / 2 from t
select -5, 1.5e3, .5, 0x1F, 12., 'it''s', null, date '2001-01-02', time '04:05:06', timestamp '2001-01-02 04:05:06' from t
select current_date, current_time, current_timestamp, current_user, session_user, system_user from t
select a.b.c.d.e.f, "Quoted ""x""", Count, t, d, true, false from t
select ?, ?p, :p, @p, ?"q", :"q r" from t
-- Calls.
select count(*), myfunc(*), count(x), sum(distinct x), sum(all x), avg(x), min(x), max(x) from t
select f(), f(distinct x), f(1, 2), s.f(x), position(a), char_length(a), character_length(a), octet_length(a), bit_length(a) from t
select upper(a), lower(a), convert(a), translate(a), nullif(a, b), coalesce(a, b, c), current_date(), current_time(1), current_timestamp(2) from t
select case a when 1 then 'x' when 2 then 'y' else 'z' end, case when a = 1 then 'x' end from t
select cast(a as integer), cast(a as int), cast(a as smallint), cast(a as real), cast(a as double precision), cast(a as date) from t
select cast(a as float), cast(a as float(10)), cast(a as national char varying(20)), cast(a as character varying), cast(a as varchar), cast(a as varchar(5)) from t
select cast(a as nchar varying(5)), cast(a as nchar), cast(a as bit varying), cast(a as bit(3)), cast(a as char(007)), cast(a as character(2)) from t
select cast(a as decimal(10, 2)), cast(a as numeric(7)), cast(a as dec), cast(a as time(3) with time zone), cast(a as timestamp), cast(a as timestamp(2)) from t
select cast(a as interval year to month), cast(a as interval day(2) to second(3)), cast(a as interval second(6, 2)), cast(a as interval minute(4)), cast(a as interval hour to minute) from t
select cast(a as a.b.c), cast(a as mytype) from t
select substring(s from 2 for 3), substring(s from 2), substring(s, 2, 3), trim(both 'x' from s), trim(leading from s), trim(trailing 'y' from s), trim('z' from s), trim(from s), trim(s) from t
select extract(year from d), extract(month from d), extract(day from d), extract(hour from d), extract(minute from d), extract(second from d), extract(timezone_hour from d), extract(timezone_minute from d) from t
select {d '2001-02-03'}, {t '04:05:06'}, {ts '2001-02-03 04:05:06'}, {guid 'a1b2'}, {?= call p(1)}, {call p}, {call p()}, {fn ucase(a)} from t
