#!/usr/bin/env python3
"""Writes analytic_corpus.sql: synthetic analytical queries of the benchmark dialect,
one statement per line. Deterministic (fixed seed): run again only to change the corpus.
With --interbase it writes analytic_corpus_interbase.sql instead, the same statements in the
form InterBase reads: the table named returns (a keyword there) quoted, and each derived
table replaced by the table it would have been drawn in place of."""

import random
import sys

INTERBASE = "--interbase" in sys.argv
ARGS = [a for a in sys.argv[1:] if a != "--interbase"]
rng = random.Random(20240611)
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
        return f"{rng.choice(FUNCTIONS)}({args})"
    if r < 0.9 and depth < 3:
        return f"({expression(aliases, depth + 1)})"
    return column(aliases)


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
        text += rng.choice([" as ", " "]) + f"c{i}"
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
    for name, alias in zip(names[1:], aliases[1:]):
        kind = rng.choice(["join", "inner join", "left join", "left outer join"])
        if not small and depth == 0 and rng.random() < 0.2:
            # The derived table is drawn in any case, so that both forms draw alike.
            derived = f"({query(depth + 1, small=True)}) as"
            if INTERBASE:
                derived = table(name)
            source += (f" {kind} {derived} {alias} "
                       f"on {alias}.row_id = {aliases[0]}.{rng.choice(COLUMNS)}")
        else:
            source += (f" {kind} {table(name)} {alias} on {alias}.row_id = {rng.choice(aliases)}."
                       f"{rng.choice(COLUMNS)}")
            if rng.random() < 0.4:
                source += f" and {alias}.status <> {literal()}"
    text = f"select {'distinct ' if rng.random() < 0.1 else ''}{select} from {source}"
    if rng.random() < 0.9:
        text += f" where {condition(aliases, depth)}"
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


lines = [statement() for _ in range(int(ARGS[0]) if ARGS else 120)]
with open("analytic_corpus_interbase.sql" if INTERBASE else "analytic_corpus.sql", "w") as out:
    out.write("\n".join(lines) + "\n")
