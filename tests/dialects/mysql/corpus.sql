select 1
;;select 1;;
(select 1)
select a from t
select from t
select * from
select all a from t
select distinct a from t
select distinctrow a, b from t
select distinct high_priority sql_no_cache a from t
select straight_join sql_small_result sql_big_result sql_buffer_result sql_cache sql_calc_found_rows a from t
select a into outfile 'f' fields terminated by ',' optionally enclosed by 'q' escaped by 'e' lines starting by 's' terminated by 't' from t
select a into outfile 'f' lines terminated by '\n' from t
select a into outfile 'f' fields enclosed by '"' from t
select a into dumpfile 'f' from t
select a from t where a = 1 group by a, b with rollup having count(*) > 1
select a from t group by a
select a, rank() over w from t window w as (partition by a order by b rows between unbounded preceding and current row)
select a from t window w1 as () w2 as (w1 order by b)
select sum(x) over (partition by y range 1 preceding) from t
select sum(x) over (order by b rows between 1 preceding and 2 following) from t
select sum(x) over (order by b unbounded following) from t
select count(*) over w from t
select a from t order by a
select a from t order by a desc, b asc
select a from t order by a limit 1
select a from t limit 10
select a from t limit 10 offset 5
select a from t limit 5, 10
select a from t procedure analyse()
select a from t limit 1 procedure p(1, 2) for update
select a from t lock in share mode
select a from t union select b from u
select a from t union all select b from u order by 1
(select 1) union (select 2)
with c as (select 1) select * from c
with recursive c (n) as (select 1 union all select n + 1 from c where n < 5) select n from c
with c (x, y) as (select 1, 2), d as (select 3) select * from c, d
select *, t.*, db.t.*, a, b c, d as e, f 'g' from t
select a as 'x', b "y" from t
select _utf8mb4 'a', 'b' collate utf8mb4_bin, _latin1 'c' collate latin1_bin from t
select * from a, b
select * from a cross join b
select * from a join b
select * from a inner join b
select * from a inner join b on a.x = b.x
select * from a left outer join b on x
select * from a left join b on x
select * from a right join b on x
select * from a full join b on x
select * from a join b on a.x = b.x
select * from a join b join c on x on y
select * from (select 1) as x
select * from (select 1) x
select * from f(1) x
select * from f() as y
select * from (a join b on x)
select * from .t
select * from db.t as x
select a = 1 or b = 2 and c = 3 from t
select not a = b from t
select 1 + 2 * 3 - 4 from t
select -a->'$.k', a->>'$.x' from t
select a || b, a && b, a xor_col from t
select @v := 5 from t
select a from t where x between 1 and 2 and y = 3
select a from t where a not like 'x%' escape '!' and a like 'y'
select a from t where a not rlike 'p' or a regexp 'p'
select a from t where a not between 1 and 2
select a from t where a not in (1, 2) and b in (select b from u)
select a from t where a is not null and b is null
select a from t where a <=> b and a != b and a !< b and a !> b and a <> b and a <= b and a >= b and a < b and a > b
select a from t where a = any (select b from t) or a > all (select b from u) or a < some (select c from v)
select a from t where exists (select 1) and not exists (select 1)
select a from t where a = true or b = false
select (select 1), (1 + 2) from t
select a * b / c % d mod e div f | g & h << i >> j ^ k from t
select -a, +b, ~c, binary d from t
select t.a, db.t.a, .t.a from t
select 1, 1.5, .5e3, 0x1f, null, 'a', date '2020-01-01', time '10:00:00', timestamp '2020-01-01 10:00:00' from t
select f_version, f_connections from t
select current_date, current_date(), current_time, current_timestamp(), utc_date, utc_time(), utc_timestamp, current_user, localtime, localtimestamp() from t
select ?, ?p, :b, @u, &amp from t
select f(), f(1, 2), db.f(a), count(distinct a), sum(all b), left('a', 1), right('a', 1), char(65) from t
select extract(year from d), extract(second from d), extract(timezone_minute from d) from t
select case x when 1 then 'a' when 2 then 'b' else 'c' end from t
select case when a > 1 then 1 end from t
select cast(x as decimal(10, 2)), cast(x as char), cast(x as unsigned), cast(x as date), cast(x as timestamp(6)) from t
select cast(x as signed), cast(x as timestamp), cast(x as double precision), cast(x as national char varying(10)) from t
select cast(x as int(11)), cast(x as float(7, 2)), cast(x as enum('a', 'b')), cast(x as set('x')), cast(x as datetime) from t
select convert(x using utf8mb4), convert(x, char(10)) from t
select group_concat(a), group_concat(distinct a, b order by a desc separator '; '), group_concat(a separator ',') from t
select trim(leading from s), trim(both 'x' from s), trim(trailing 'y' from s), trim(s) from t
select substring(s from 2 for 3), substring(s, 2, 3), substring(s from 2, 3), substring(s, 2 for 3), substring(s, 2) from t
select timestampdiff(day, a, b), timestampadd(mi, 5, d), timestampdiff(day) from t
select d + interval 5 day_hour, d - interval 1 microsecond from t
select {d '2020-01-31'}, {t '10:00:00'}, {ts '2020-01-31 10:00:00'}, {guid 'x'}, {call p(1)}, {?= call p}, {fn ucase('a')} from t
select match (a, b) against ('x' in boolean mode), match (a) against ('x' in natural language mode with query expansion), match (a) against ('x' with query expansion), match (a) against ('x') from t
select position('a' in s) from t
select date, count, position, `left`, `select` from t
select a from t where a in (select b from (select b from u) x)
select a from (select a from t union select b from u) as v
select a from t where a in (with c as (select 1) select * from c)
