#!/usr/bin/env python3
"""Gathers real PostgreSQL queries that nobody here wrote into bench/dialect/postgresql_real_queries.sql.

The queries come from what Debian's PostgreSQL server package installs (PostgreSQL licence):
the SELECTs of the system views (information_schema.sql, system_views.sql), of the SQL
functions and extension scripts, the examples of the SQL reference manual pages, and the
catalog queries the server's programs (pg_dump, psql, pg_upgrade, ...) send, as their
binaries hold them (only those whole in one string, without a printf placeholder). Each
becomes one line (comments dropped, white space outside literals collapsed); a query is kept
only when both PostgreSQL's own parser (libpg_query) reads it as a single SELECT and the
PostgreSQL dialect (qvsql) parses it, so that the benchmark compares the two on the same text.

  select_real_queries.py --qvsql build/tools/qvsql/qvsql [--share /usr/share/postgresql/15]
"""

import argparse
import ctypes
import ctypes.util
import glob
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile

OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "postgresql_real_queries.sql")
QUERY_START = re.compile(r"^\(*\s*(select|with)\b", re.IGNORECASE)
VIEW_HEAD = re.compile(
    r"^create\s+(or\s+replace\s+)?(temp\s+|temporary\s+|recursive\s+)?view\s+[^(]*?"
    r"(\([^)]*\))?\s*(with\s*\([^)]*\)\s*)?as\s+", re.IGNORECASE | re.DOTALL)
FUNCTION_HEAD = re.compile(r"^create\s+(or\s+replace\s+)?function\b", re.IGNORECASE)
ATOMIC_BODY = re.compile(r"\bbegin\s+atomic\b", re.IGNORECASE)
# Man-page escapes that stand for characters in the examples' text.
ROFF_ESCAPES = [(r"\fI", ""), (r"\fR", ""), (r"\fB", ""), (r"\fP", ""), (r"\&", ""),
                (r"\-", "-"), (r"\*(Aq", "'"), (r"\(aq", "'"), (r"\(dq", '"'), (r"\*(lq", '"'),
                (r"\*(rq", '"'), (r"\(lq", '"'), (r"\(rq", '"'), (r"\ ", " "), (r"\e", "\\"),
                (r"\(ti", "~"), (r"\(ha", "^"), (r"\(em", "--"), (r"\(en", "-")]
PSQL_PROMPT = re.compile(r"^\s*\w*[=-]?[>#]\s+")


def sql_pieces(text):
    """Splits SQL text at its top-level semicolons, keeping literals and dropping comments;
    yields (statement text, whether a literal spans lines)."""
    out, i, n, multiline = [], 0, len(text), False
    while i < n:
        c = text[i]
        if text.startswith("--", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            out.append(" ")
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
            continue
        if c in "'\"":
            j = i + 1
            while j < n:
                if text[j] == c:
                    if j + 1 < n and text[j + 1] == c:
                        j += 2
                        continue
                    break
                j += 1
            literal = text[i:j + 1]
            multiline |= "\n" in literal
            out.append(literal)
            i = j + 1
            continue
        dollar = re.match(r"\$([A-Za-z_]\w*)?\$", text[i:])
        if dollar and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
            tag = dollar.group(0)
            j = text.find(tag, i + len(tag))
            j = n if j < 0 else j + len(tag)
            literal = text[i:j]
            multiline |= "\n" in literal
            out.append(literal)
            i = j
            continue
        if c == ";":
            yield "".join(out), multiline
            out, multiline = [], False
        else:
            out.append(c)
        i += 1
    if "".join(out).strip():
        yield "".join(out), multiline


def one_line(statement):
    """The statement on one line: white space outside literals collapsed."""
    parts = re.split(r"('(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"|\$\w*\$)", statement)
    return "".join(p if i % 2 else re.sub(r"\s+", " ", p) for i, p in enumerate(parts)).strip()


def function_bodies(statement):
    """The SQL text inside a CREATE FUNCTION: its quoted body or its BEGIN ATOMIC block."""
    atomic = ATOMIC_BODY.search(statement)
    if atomic:
        yield statement[atomic.end():]
        return
    for quoted in re.findall(r"\bas\s+('(?:[^']|'')*'|\$(\w*)\$.*?\$\2\$)", statement,
                             re.IGNORECASE | re.DOTALL):
        body = quoted[0]
        yield body[1:-1].replace("''", "'") if body.startswith("'") else body[body.index("$", 1) + 1:body.rindex("$", 0, -1)]


def queries_of_sql(text):
    """The queries a SQL script holds: top-level SELECTs, view definitions and function bodies."""
    for statement, multiline in sql_pieces(text):
        if multiline:
            continue
        statement = statement.strip()
        view = VIEW_HEAD.match(statement)
        if view:
            yield statement[view.end():]
        elif FUNCTION_HEAD.match(statement):
            for body in function_bodies(statement):
                yield from queries_of_sql(body)
        elif ATOMIC_BODY.search(statement):
            continue
        elif QUERY_START.match(statement):
            yield statement


def unroff(line):
    for escape, text in ROFF_ESCAPES:
        line = line.replace(escape, text)
    return line


def queries_of_man_page(text):
    """The queries of a manual page's example blocks (.nf ... .fi), psql prompts dropped."""
    for block in re.findall(r"^\.nf\n(.*?)^\.fi", text, re.MULTILINE | re.DOTALL):
        lines = [PSQL_PROMPT.sub("", unroff(l)) for l in block.split("\n") if not l.startswith(".")]
        current = None
        for line in lines:
            if current is None and QUERY_START.match(line):
                current = []
            if current is not None:
                current.append(line)
                if line.rstrip().endswith(";"):
                    for statement, multiline in sql_pieces("\n".join(current)):
                        if not multiline and QUERY_START.match(statement.strip()):
                            yield statement
                    current = None


def queries_of_program(path):
    """The queries a program holds as whole strings: its printable runs that start a query
    and have no printf placeholder."""
    run = subprocess.run(["strings", "-n", "12", path], capture_output=True, text=True,
                         errors="replace")
    for text in run.stdout.split("\n"):
        if QUERY_START.match(text.strip()) and "%" not in text:
            yield from (s for s, multiline in sql_pieces(text) if QUERY_START.match(s.strip()))


def gather(share, programs):
    """(source, query) pairs, each query on one line, the first of each text only."""
    seen, found = set(), []
    sources = sorted(glob.glob(os.path.join(share, "*.sql"))) + sorted(
        glob.glob(os.path.join(share, "extension", "*.sql")))
    pages = sorted(glob.glob(os.path.join(share, "man", "man*", "*.gz")))
    binaries = sorted(glob.glob(os.path.join(programs, "*")))
    for path in sources + pages + binaries:
        if path.startswith(programs):
            queries = queries_of_program(path)
        elif path.endswith(".gz"):
            queries = queries_of_man_page(gzip.open(path, "rt", errors="replace").read())
        else:
            queries = queries_of_sql(open(path, encoding="utf-8", errors="replace").read())
        for query in queries:
            line = one_line(query)
            if line and line not in seen:
                seen.add(line)
                found.append((os.path.relpath(path, os.path.dirname(programs))
                              if path.startswith(programs) else os.path.relpath(path, share), line))
    return found


class PgQuery:
    """PostgreSQL's parser through libpg_query's C interface."""

    class ParseResult(ctypes.Structure):
        _fields_ = [("parse_tree", ctypes.c_char_p), ("stderr_buffer", ctypes.c_char_p),
                    ("error", ctypes.c_void_p)]

    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        self.lib.pg_query_parse.restype = PgQuery.ParseResult
        self.lib.pg_query_parse.argtypes = [ctypes.c_char_p]
        self.lib.pg_query_free_parse_result.argtypes = [PgQuery.ParseResult]

    def is_one_select(self, query):
        result = self.lib.pg_query_parse(query.encode())
        try:
            if result.error:
                return False
            statements = json.loads(result.parse_tree).get("stmts", [])
            return len(statements) == 1 and "SelectStmt" in statements[0].get("stmt", {})
        finally:
            self.lib.pg_query_free_parse_result(result)


def dialect_accepts(qvsql, queries):
    """Which of the queries the PostgreSQL dialect parses (qvsql --each-line, one a line)."""
    with tempfile.NamedTemporaryFile("w", suffix=".sql", delete=False, encoding="utf-8") as file:
        file.write("\n".join(queries) + "\n")
    try:
        run = subprocess.run([qvsql, "--dialect", "PostgreSQL", "--each-line", file.name],
                             capture_output=True, text=True,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    finally:
        os.unlink(file.name)
    failed = {int(m.group(1)) for m in re.finditer(r"^ERROR (\d+):", run.stderr + run.stdout,
                                                     re.MULTILINE)}
    return [n + 1 not in failed for n in range(len(queries))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--qvsql", required=True)
    parser.add_argument("--share", default="/usr/share/postgresql/15")
    parser.add_argument("--programs", default="/usr/lib/postgresql/15/bin")
    parser.add_argument("--libpg-query", default=ctypes.util.find_library("pg_query"))
    args = parser.parse_args()
    pg = PgQuery(args.libpg_query)
    found = [(source, query) for source, query in gather(args.share, args.programs) if pg.is_one_select(query)]
    accepted = dialect_accepts(args.qvsql, [query for _, query in found])
    kept = [pair for pair, ok in zip(found, accepted) if ok]
    with open(OUTPUT, "w", encoding="utf-8") as out:
        out.write("-- Real PostgreSQL queries, one a line, from the files Debian's postgresql-15 package\n"
                  "-- installs under /usr/share/postgresql/15 and /usr/lib/postgresql/15/bin: system views,\n"
                  "-- SQL functions, extension scripts, the examples of the manual pages and the catalog\n"
                  "-- queries of the server's programs; kept where PostgreSQL's parser and the\n"
                  "-- PostgreSQL dialect both read them (bench/dialect/select_real_queries.py).\n"
                  "-- PostgreSQL Database Management System (PostgreSQL licence):\n"
                  "-- Portions Copyright (c) 1996-2022, PostgreSQL Global Development Group\n"
                  "-- Portions Copyright (c) 1994, The Regents of the University of California\n")
        source = None
        for where, query in kept:
            if where != source:
                out.write("-- " + where + "\n")
                source = where
            out.write(query + "\n")
    print(f"{len(kept)} of {len(found)} queries PostgreSQL reads kept", file=sys.stderr)


if __name__ == "__main__":
    main()
