-- Statements whose meaning a written text once changed without an error.
-- t.* stands for the table's columns and its alias names none of them: a sort by
-- position stays a position.
SELECT t.* AS x FROM t ORDER BY 1
SELECT b, t.* AS x FROM t ORDER BY 2 DESC, 1
