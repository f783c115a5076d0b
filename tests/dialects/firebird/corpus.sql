-- Statements of the Firebird dialect, one a line: each parses and prints back (kit_data.h).
-- TODO: every rule and alternative of the dialect's grammar.
SELECT a FROM t
