-- Statements of the ANSI SQL:2003 dialect, one a line: each parses and prints back (kit_data.h).
-- Statement, WITH and set operators.
SELECT a FROM t
;;select a from t;
;with c as (select a from t) select a from c
with c as (select a from t), d (x, y) as (select a, b from u) select x from d, c
with c ('x', "y") as (select a, b from t) select * from c
select a from t union select b from u except all select c from v intersect select d from w
(select a from t) union all (select b from u) order by 1 desc nulls last, 2 nulls first, 3 asc
select from t
select a from
-- Select items.
select *, t.*, a b, a as b, a 'b', a N'b', x = a + 1, a = b, a = b as c, a > 1 or b < 2, (a = 1) from t
-- FROM.
select a from t1, s.t2 x, c.s.t3 as y, k.l.c.s.t5 z
select a from a join b on a.x = b.x left outer join c on y right join d on z full join e on w cross join f
select a from a join b join c on y on x
select a from (a join b on x), (select a, b from t) q (x, y), (select a from t) (x)
select a from ((select a from t))
select a from table(f(1, 2)) as x, table(s.f()) y, table(g(a)) z
-- Conditions.
select a from t where a
select a from t where a = 1 or b = 2 and not c = 3
select a from t where a not like 'x%' escape '!' and b between 1 and 2 and c not between 3 and 4
select a from t where a in (1, 2) and b not in (select x from u) and c is not null and d is null
select a from t where a > all (select x from u) and b = some (select x from u) and c <> any (select x from u)
select a from t where exists (select 1 from u) and (a, b) overlaps (c, d)
select a from t where x = true and y = false and z = unknown
select a from t where :p and ? = 1 and @q = ?x
select a from t where ((a = 1)) and (a) = 1
-- Expressions and constants.
select a || b + c, a + b * c, -a * b, - ~ x, ~(x), -~x, +a, a % 2 from t
select 1, 1.5e3, .5, null, 'it''s', N'abc', u&'abc', X'1F', date '2001-02-03', time '04:05:06', timestamp '2001-02-03 04:05:06' from t
select interval '1' day, interval -'1' day, interval +'2' year to month, interval '3' second(6, 2), interval '4' hour(2) to second(3) from t
select true, false, unknown, current_default_transform_group, current_path, current_role, current_transform_group_for_type s.ty from t
select current_user, session_user, system_user, user, value, current_timestamp, current_date, current_time, localtimestamp from t
select a.b.c.d.e.f, "Quoted ""x""", Count, t, k, m, g from t
-- Calls.
select count(*), count(x), max(distinct a), sum(all x), f(), f(distinct x), s.f(1, 2), bit_length(x) from t
select position(a), char_length(a), character_length(a), octet_length(a), cardinality(a), abs(a), mod(a, 2), ln(a), exp(a), power(a, 2) from t
select sqrt(a), floor(a), ceil(a), ceiling(a), width_bucket(a, b, c, d), upper(a), lower(a), convert(a), translate(a), overlay(a), normalize(s), set(x) from t
select current_time(1), localtime(2), current_timestamp(3), localtimestamp(4), nullif(a, b), coalesce(a, b) from t
select case a when 1 then 'x' else 'z' end, case when a = 1 then 'x' when b then 'y' end from t
select substring(s from 2 for 3), substring(s, 2, 3), trim(both 'x' from s), trim(from s), trim(s), extract(year from d), extract(timezone_minute from d) from t
select {d '2001-02-03'}, {t '04:05:06'}, {ts '2001-02-03 04:05:06'}, {guid 'a1'}, {?= call p(1)}, {call p}, {fn ucase(a)} from t
-- Types.
select cast(a as char), cast(a as character(10)), cast(a as char varying(20 octets)), cast(a as varchar(10) character set utf8 collate de) from t
select cast(a as character varying(5 characters)), cast(a as character large object), cast(a as char large object(10 m characters)), cast(a as clob(1K)) from t
select cast(a as national character(3) collate de), cast(a as national char), cast(a as nchar), cast(a as nchar varying(5)), cast(a as national character varying(2)) from t
select cast(a as national char large object), cast(a as nchar large object(2g)), cast(a as nclob), cast(a as binary large object), cast(a as blob(2K)) from t
select cast(a as numeric(10,2)), cast(a as numeric(10)), cast(a as decimal), cast(a as dec(3)), cast(a as smallint), cast(a as integer), cast(a as int), cast(a as bigint) from t
select cast(a as float), cast(a as float(5)), cast(a as real), cast(a as double precision), cast(a as boolean), cast(a as date) from t
select cast(a as time), cast(a as time(3)), cast(a as time without time zone), cast(a as timestamp(6) with time zone) from t
select cast(a as interval day to second(3)), cast(a as interval year(4) to month), cast(a as interval second(6, 2)), cast(a as interval day(2)) from t
select cast(a as row(a int, b varchar(5))), cast(a as ref(my_type) scope my_table), cast(a as ref(t) scope module), cast(a as ref(s.t)) from t
select cast(a as my_schema.my_type), cast(a as k) from t
