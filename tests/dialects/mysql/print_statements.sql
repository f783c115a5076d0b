select distinct high_priority sql_calc_found_rows a, b as bb, t.c cc from db.t where a = 1 group by a with rollup having count(*) > 1 order by a desc limit 5, 10 for update
select a into outfile 'f.txt' fields terminated by ',' optionally enclosed by '"' lines terminated by '\n' from t lock in share mode
select a, sum(b) over (partition by a order by c rows between unbounded preceding and current row) from t window w as (order by a) limit 10 offset 20
with recursive c (n) as (select 1 union all select n + 1 from c where n < 5) select n from c
select _utf8mb4 'x' collate utf8mb4_bin, a->>'$.k', @v := 1, binary b, group_concat(distinct a order by a separator ';'), match (a) against ('x' in boolean mode) from t left join u on t.a = u.a
