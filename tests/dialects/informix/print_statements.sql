SELECT 1
SELECT (r). *, x.a FROM db:tab x, db:owner.tab
