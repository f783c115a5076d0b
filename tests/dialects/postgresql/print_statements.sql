select distinct on (a, b) a, b as bb, count(*) filter (where c > 1) over w from s.t where a ~~ 'x%' and b::int > 1 group by a, b having count(*) > 1 window w as (partition by a order by b rows between unbounded preceding and current row) order by a desc nulls last limit 10 offset 5
with recursive r (n) as (select 1 union all select n + 1 from r where n < 10) select * into temp table x from r join u on u.n = r.n
select arr[1 : 2], x::numeric(10, 2), interval '1' hour to minute, extract(dow from d), $1, e'a', $$b$$ from t
