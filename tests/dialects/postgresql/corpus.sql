-- The PostgreSQL grammar's constructs, one statement a line. Printing is lossy where the
-- grammar drops what it reads: semicolons, TEMP (written as Temporary), the word TABLE of
-- INTO (always written), ASC, the quantifier and ORDER BY of a plain function's call, an
-- alias after t.*, the separators of SUBSTRING, and the spelling of keywords.
; select 1 ;;
select a, b as bb, c cc, t.*, * from t
select from t
select 1 from
select all a from t
select distinct a, b from t
select distinct on (a, b) a, b, c from t order by a, b, c desc
select * into temp table x from t
select * into temporary y from t
select * into table s.z from t
select * into w from t where a > 1
with recursive r (n) as (select 1 union all select n + 1 from r where n < 10) select n from r
with a as (select 1 as x), b as (select x from a) select * from b
select a from t union select b from u except all select c from v intersect select d from w
(select a from t) union (select b from u)
select a from t order by a desc nulls last, b asc nulls first, c limit 10 offset 5
select a from t limit 10
select a from t offset 20
select a from (select a from t order by a limit 3) x
select a from ((select a from t)) x
select a from t where a in (select b from u limit 1 offset 2)
select a, count(*) from t group by a having count(*) > 1 window w as (partition by a order by b)
select a from t window w1 as (), w2 as (w1 rows unbounded preceding), w3 as (range between 1 preceding and 2 following exclude current row)
select a from t window w as (groups between current row and unbounded following exclude group)
select a from t window w as (order by a rows 5 preceding exclude no others)
select a from t window w as (partition by a, b rows between unbounded preceding and current row exclude ties)
select sum(a) over (partition by b order by c), rank() over w, count(*) filter (where a > 1) over (order by a) from t window w as (order by a)
select * from t1, t2 cross join t3 left outer join t4 on t3.x = t4.x right join t5 on t5.y = t4.y full outer join t6 on true
select * from a inner join b on a.x = b.x join c on c.y = b.y
select * from a join b join c on x on y
select * from f(1, 10) g, h() as k, s.fn(a) l
select * from (t1 join t2 on c)
select * from (select 1) as s, srv.db.sch.t, db..t, .t
select a or b or c, a and b and c, not not a, not a like 'x', a not like 'y' from t
select a = 1, a <> b, a != b, a >= 1, a <= 2, a < 3, a > 4 from t
select a = all (select b from u), a > some (select c from v), a < any (array[1, 2]) from t
select a between 1 and 5, a not between b and c, a like 'x%' escape '!', a ilike 'x', a not similar to 'y' from t
select a in (1, 2, 3), a not in (select b from u), a in (1) not in (2) from t
select a || b || c, a operator(pg_catalog.||) b, a operator(@@) b, 5 ! from t
select a ~~ 'x', a !~ 'y', a @> b, a <@ b, a && b, a -> 'k', a ->> 'k', a #> '{x}' from t
select a is null, a is not null, a is true, a is not false, a is unknown, a isnull, a notnull from t
select a is not null is true from t
select (a, b) overlaps (c, d) from t
select 1 - 2 - 3, 2 ^ 3 ^ 2, 4 * 5 / 6 % 7, -a, +b, - - c, -x::int from t
select a + all (select b from u), a * any (array[1]) from t
select arr[1], arr[1][2], arr[1 : 2], (arr)[i : j] from t
select x::int::text, y::numeric(10, 2), z::character varying(20), w::timestamp(3) without time zone, v::time with time zone from t
select cast(a as double precision), cast(b as bit varying(8)), cast(c as binary varying), cast(d as myschema.mytype), cast(e as decimal(5)) from t
select a::bigint, a::int8, a::bigserial, a::serial8, a::int4, a::integer, a::bool, a::boolean, a::box, a::bytea, a::cidr from t
select a::circle, a::date, a::float8, a::inet, a::line, a::lseg, a::macaddr, a::money, a::path, a::point, a::polygon, a::real from t
select a::float4, a::smallint, a::int2, a::serial, a::serial4, a::text, a::time, a::timetz, a::timestamp, a::timestamptz from t
select a::bit, a::varbit, a::char(3), a::character, a::interval, a::float(5), a::nchar, a::nvarchar, a::varchar, a::binary, a::varbinary(4) from t
select ts at time zone 'UTC', ts at time zone 'UTC' at time zone 'CET' from t
select * a, ::c, .d from t
select (a), (a, b, c), (r).f1.f2, (a + b) * c from t
select 1, 1.5, .5, 1e10, null, true, false, b'0101', 0x'1F', 'it''s', e'x\n', u&'d0061' uescape '!', $$dollar 'quoted'$$ from t
select date '2020-01-01', time '10:00', timestamp '2020-01-01 10:00', integer '5', myschema.mytype 'v', text 'x' from t
select interval '1 day', interval -'1' hour to minute, interval '1' second(3, 2), interval '1' hour to second(3), interval '1' year(2) to month from t
select current_timestamp, current_timestamp(3), current_date, current_time(2), localtime, localtimestamp(1), current_catalog, current_user, session_user, user from t
select $1, ($2).f, $ 3 from t
select db..t.c, .t.c, s.t.c, t.c, c from t
select s.t.*, t.* from t
select -t.*, (t.*), t.* + 1 from t
select count(*), count(distinct x), sum(all y), avg(z order by z), string_agg(a, ',' order by a), f(distinct x order by y), sum(), f() from t
select timezone('UTC', ts), left(a, 2), right(b, 3), my.fn(1) from t
select (select max(a) from u), exists (select 1 from v) from t
select case when a = 1 then 'one' when a = 2 then 'two' else 'many' end, case b when 1 then c end from t
select cast(a as int), substring(s from 2 for 3), substring(s, 2, 3), substring(s from 2), substring(s, 2) from t
select extract(year from d), extract(milliseconds from d), extract(dow from d), extract(timezone_hour from d), extract(epoch from d) from t
select char_length(s), character_length(s), octet_length(s), bit_length(s) from t
select {d '2020-01-01'}, {t '10:00:00'}, {ts '2020-01-01 10:00:00'}, {guid '12345678-1234-1234-1234-123456789012'}, {fn upper(x)}, {call p(1)}, {?= call q}, {call r} from t
select ?, ?p, :id, :"quoted", @v, @"w" from t
select array[1, 2], array[[1, 2], [3, 4]], array[1, [2, 3]], array(select a from u) from t
select row(1, 2), row(), position('a' in s), position('a' in (s)) from t
select name, type, row, count, year, current, rows, "user", "left" from t where timezone = 1
select a from "My Table" as "T" where "T"."Col" = 1
select a from t where a = 1 -- trailing comment
