#!/usr/bin/env python3
"""Writes analytic_corpus.sql: synthetic analytical queries of the benchmark dialect,
one statement per line. Deterministic (fixed seed): run again only to change the corpus.
With --comma-joins it writes the same queries to analytic_corpus_comma_joins.sql with every
join written as a comma and its condition moved to WHERE, for the dialects without JOIN; with
--quote-reserved to analytic_corpus_quoted.sql with the table names that SQL:2003 reserves
(returns) in double quotes; with --access to analytic_corpus_msaccess.sql in the form MS
Access reads (AS before every select-list alias; coalesce, nullif, upper and lower, which are
Access keywords, in brackets); with --interbase to analytic_corpus_interbase.sql in the form
InterBase reads (the table named returns, a keyword there, quoted, and each derived table
replaced by the table it would have been drawn in place of)."""

import random
import sys

SEED = 20240611
rng = random.Random(SEED)
# Whether the Access form is being written.
access_form = False
ACCESS_KEYWORD_FUNCTIONS = {"coalesce", "nullif", "upper", "lower"}
TABLES = ["orders", "order_lines", "customers", "products", "categories", "suppliers",
          "regions", "stores", "shipments", "payments", "returns", "employees"]
COLUMNS = ["row_id", "customer_id", "product_id", "amount", "quantity", "price", "discount",
           "status", "created_at", "region_id", "store_id", "category_id", "label", "city",
           "country", "supplier_id", "cost", "margin", "weight", "priority"]
FUNCTIONS = ["round", "coalesce", "abs", "upper", "lower", "substr", "nullif", "greatest"]
AGGREGATES = ["sum", "avg", "min", "max", "count"]


def table(name):
    return f'"{name}"' if INTERBASE and name == "returns" else name


def column(aliases):
    return f"{rng.choice(aliases)}.{rng.choice(COLUMNS)}"


def literal():
    if rng.random() < 0.6:
        return str(rng.randint(0, 5000))
    return f"'{rng.choice(['open', 'closed', 'EU', 'US', 'web', 'store'])}{rng.randint(0, 99)}'"


def operand(aliases, depth):
    r = rng.random()
    if r < 0.45:
        return column(aliases)
    if r < 0.6:
        return literal()
    if r < 0.8 and depth < 3:
        args = ", ".join(expression(aliases, depth + 1) for _ in range(rng.randint(1, 3)))
        return f"{function_name(rng.choice(FUNCTIONS))}({args})"
    if r < 0.9 and depth < 3:
        return f"({expression(aliases, depth + 1)})"
    return column(aliases)


def function_name(name):
    return f"[{name}]" if access_form and name in ACCESS_KEYWORD_FUNCTIONS else name


def expression(aliases, depth=0):
    parts = [operand(aliases, depth)]
    for _ in range(rng.randint(0, 3 - min(depth, 2))):
        parts.append(rng.choice(["+", "-", "*", "/"]))
        parts.append(operand(aliases, depth))
    return " ".join(parts)


def scalar_subquery(depth):
    t = rng.choice(TABLES)
    return (f"(select {rng.choice(AGGREGATES)}(s{depth}.{rng.choice(COLUMNS)}) from {table(t)} s{depth} "
            f"where s{depth}.row_id = {rng.choice(['o', 'c', 'p'])}.{rng.choice(COLUMNS)})")


def select_item(aliases, i, depth):
    r = rng.random()
    if r < 0.35:
        text = column(aliases)
    elif r < 0.65:
        text = expression(aliases)
    elif r < 0.85:
        text = f"{rng.choice(AGGREGATES)}({expression(aliases, 2)})"
    elif r < 0.9:
        text = "count(*)"
    elif depth < 2:
        text = scalar_subquery(depth + 1)
    else:
        text = column(aliases)
    if rng.random() < 0.6:
        separator = rng.choice([" as ", " "])
        text += (" as " if access_form else separator) + f"c{i}"
    return text


def predicate(aliases, depth):
    r = rng.random()
    if r < 0.35:
        return f"{expression(aliases, 1)} {rng.choice(['=', '<>', '<', '>'])} {expression(aliases, 2)}"
    if r < 0.5:
        values = ", ".join(literal() for _ in range(rng.randint(3, 20)))
        return f"{column(aliases)} {rng.choice(['', 'not '])}in ({values})"
    if r < 0.6:
        return f"{column(aliases)} {rng.choice(['', 'not '])}like '%{rng.randint(0, 99)}%'"
    if r < 0.7:
        return f"{column(aliases)} between {literal()} and {literal()}"
    if r < 0.78:
        return f"{column(aliases)} is {rng.choice(['', 'not '])}null"
    if r < 0.86 and depth < 2:
        return f"exists ({query(depth + 1, small=True)})"
    if r < 0.92 and depth < 2:
        return f"{column(aliases)} in ({query(depth + 1, small=True)})"
    if depth < 3:
        return f"({condition(aliases, depth + 1)})"
    return f"{column(aliases)} = {literal()}"


def condition(aliases, depth=0):
    parts = []
    for _ in range(rng.randint(1, 4 if depth == 0 else 2)):
        p = predicate(aliases, depth)
        if rng.random() < 0.1:
            p = "not " + p
        parts.append(p)
    text = parts[0]
    for p in parts[1:]:
        text += rng.choice([" and ", " and ", " or "]) + p
    return text


def query(depth=0, small=False):
    joins = rng.randint(0, 2) if small else rng.randint(3, 9)
    names = rng.sample(TABLES, min(joins + 1, len(TABLES)))
    aliases = [f"t{depth}{i}" for i in range(len(names))]
    items = rng.randint(2, 5) if small else rng.randint(15, 50)
    select = ", ".join(select_item(aliases, i, depth) for i in range(items))
    source = f"{table(names[0])} {aliases[0]}"
    join_conditions = []
    for name, alias in zip(names[1:], aliases[1:]):
        kind = rng.choice(["join", "inner join", "left join", "left outer join"])
        if not small and depth == 0 and rng.random() < 0.2:
            # The derived table is drawn in any case, so that every form draws alike.
            joined = f"({query(depth + 1, small=True)}) as {alias}"
            if INTERBASE:
                joined = f"{table(name)} {alias}"
            on = f"{alias}.row_id = {aliases[0]}.{rng.choice(COLUMNS)}"
        else:
            joined = f"{table(name)} {alias}"
            on = f"{alias}.row_id = {rng.choice(aliases)}.{rng.choice(COLUMNS)}"
            if rng.random() < 0.4:
                on += f" and {alias}.status <> {literal()}"
        if COMMA_JOINS:
            source += f", {joined}"
            join_conditions.append(on)
        else:
            source += f" {kind} {joined} on {on}"
    text = f"select {'distinct ' if rng.random() < 0.1 else ''}{select} from {source}"
    where = join_conditions[:]
    if rng.random() < 0.9:
        where.append(f"({condition(aliases, depth)})" if join_conditions
                     else condition(aliases, depth))
    if where:
        text += " where " + " and ".join(where)
    if not small and rng.random() < 0.6:
        keys = ", ".join(column(aliases) for _ in range(rng.randint(1, 5)))
        text += f" group by {keys}"
        if rng.random() < 0.5:
            text += f" having {rng.choice(AGGREGATES)}({column(aliases)}) > {literal()}"
    return text


def statement():
    text = query()
    if rng.random() < 0.15:
        text += " union all " + query()
    if rng.random() < 0.5:
        text += " order by " + ", ".join(
            f"{rng.randint(1, 10)}{rng.choice(['', ' desc'])}" for _ in range(rng.randint(1, 3)))
    return text


OPTIONS = {"--comma-joins", "--quote-reserved", "--access", "--interbase"}
COMMA_JOINS = "--comma-joins" in sys.argv[1:]
QUOTE_RESERVED = "--quote-reserved" in sys.argv[1:]
access_form = "--access" in sys.argv[1:]
INTERBASE = "--interbase" in sys.argv[1:]
# Table names that are reserved words of SQL:2003, written as quoted names.
RESERVED_TABLES = {"returns"}
if QUOTE_RESERVED:
    TABLES = [f'"{t}"' if t in RESERVED_TABLES else t for t in TABLES]
counts = [arg for arg in sys.argv[1:] if arg not in OPTIONS]
rng.seed(SEED)
lines = [statement() for _ in range(int(counts[0]) if counts else 120)]
if COMMA_JOINS:
    name = "analytic_corpus_comma_joins.sql"
elif QUOTE_RESERVED:
    name = "analytic_corpus_quoted.sql"
elif access_form:
    name = "analytic_corpus_msaccess.sql"
elif INTERBASE:
    name = "analytic_corpus_interbase.sql"
else:
    name = "analytic_corpus.sql"
with open(name, "w") as out:
    out.write("\n".join(lines) + "\n")
