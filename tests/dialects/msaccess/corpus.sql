-- Statements of the MS Access dialect, one a line: each parses and prints back (kit_data.h).
SELECT a FROM t
;;select 1;;
select a from t Union All select b from u
(select a from t) union (select b from u)
select a from t union select b from u order by 1
((select a from t)) union select b from u
select all a from t
select distinct a, b from t
select distinctrow a from t
select top 5 a from t
select top 10 percent a from t
select distinct top 5 percent a from t order by a desc
select top 10 percent from t
select top (1 + 2) a from t
select a into b from t
select a, b into [New Table] from t where a > 1
select a into db.t2 from t
select from t
select a from
select *, t.*, [my table].* from t, [my table]
select a as b, c as 'd', e as [f g] from t
select Max(select x from t) from u
select count(select x from t) as n from u
select a.b.c.d.e from t
select t!c, s.t!c, [a].[b]!`c` from t
select x$.y from t
select x from db.sch.tab
select x from db.sch.own.tab
select x from a$.tab
select t.select, t.from, t.true, t.false from t
select count, avg, min, max, sum, stdev, var, d, t, ts, guid, call, fn from t
select all, absolute, zone, yesno, year, text, memo, percent, top, into, union from t
select [Order Details].[Unit Price] * 2 from [Order Details]
select `my col` from `my table`
select * from (select a from t) x
select * from (select a from t) as x
select * from ((select a from t) union (select b from u)) q
select * from (a inner join b on a.id = b.id) left outer join c on b.id = c.id
select * from a join b join c on b.x = c.x on a.y = b.y
select * from a left join b on a.x = b.x right join c on b.y = c.y
select * from a right outer join (b inner join c on b.x = c.x) on a.y = b.y
select * from a, b
select * from a cross join b
select * from a as x inner join b y on x.id = y.id
select * from f(1, 2) as x
select * from dbo.f() y
select * from ((a inner join b on a.x = b.x) inner join c on b.y = c.y) inner join d on c.z = d.z
select a from t where a = 1 or b = 2 or c = 3
select a from t where a or b and c
select a from t where not a = 1
select a from t where not not a
select a from t where a = b = c
select a from t where a is null and b is not null
select a from t where a like 'x%' and b not like 'y%' escape '\'
select a from t where a between 1 and 2 and b = 3
select a from t where a not between 1 and 2
select a from t where a in (select b from u) or a not in (1, 2)
select a from t where exists (select 1 from u where u.a = t.a)
select a from t where (a + 1) > 2
select a from t where a <> 1 and b < 2 and c <= 3 and d > 4 and e >= 5
select 1 + 2 * 3, 2 ^ 3 * 4, a & b Mod c, 7 \ 2, 8 / 2, 9 mod 4, a - b + c from t
select - -a, +a, -(a + b) from t
select a from t where b = ?
select a from t where b = ?id and c = :id and d = @id and e = ?[Start Date]
select a from t where b = :[End Date] or c = @[x]
select TRUE, yes, Null, no, false from t
select 0x1F, 1.5e3, 1.5, .5, 1e5, 'It''s', "text" from t
select #2001-01-31#, #1/31/2001 10:00:00# from t
select {12345678-ABCD-0000-0000-000000000000}, {guid {12345678-ABCD-0000-0000-000000000000}} from t
select { d '2020-01-31'}, {t '10:00:00'}, {ts '2020-01-01 10:00:00'}, {guid 'abc'} from t
select { fn Len(x)}, { call p}, {?= call MyProc(1, 2)}, { call MyProc} from t
select count(*), Abs(*), sum(x), count(distinct x), count(all x), StDev(x), MyFunc(), Now() from t
select Left$(s, 2), lcase(s), IIF(a > 1, 'x', 'y'), Mid$(s, 1, 2), Format(d, 'yyyy') from t
select dbo.MyFunc(1), a.b!c(2) from t
select 1 + Not(x), BNot(x), First(x), Last(x), Trim(s), Asc(s), Date(), Time(), Year(d) from t
select Day(d), Hour(d), Minute(d), Second(d), Month(d), Int(x), Left(s, 1), Right(s, 1) from t
select Space(2), String(3, 'x'), Chr$(65), Str$(1), Val('1'), Weekday(d), CDate(x) from t
select convert(x, varchar(10)), convert(x, decimal(10, 2)), convert(x, float), convert(x, int) from t
select convert(x, [MyType]), convert(x, timestamp(3) with time zone), convert(x, double precision) from t
select convert(x, national character varying(20)), convert(x, nchar varying), convert(x, bit varying(8)) from t
select convert(x, integer), convert(x, smallint), convert(x, real), convert(x, date), convert(x, dec(5)) from t
select convert(x, numeric), convert(x, time), convert(x, char(2)), convert(x, character), convert(x, my.type) from t
select a, count(*) from t group by a having count(*) > 1
select a, b from t group by a, b order by a, b asc, 2 desc
select a from t /* a /* nested */ comment */ where b = 1 -- line comment
