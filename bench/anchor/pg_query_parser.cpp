#include "pg_query_parser.h"

#include "platform/runtime/exceptions.h"

#include <pg_query.h>

#include <cstdlib>

// What the benchmark uses of libpg_query's internals: the raw parse, its memory contexts
// (pg_query_internal.h, which needs the server's headers, declares them) and, from its
// deparse, the writer of a SELECT, which the build makes visible (bench/CMakeLists.txt).
extern "C" {
struct TqvPgList;
struct TqvPgParseTreeAndError {
    TqvPgList* Tree;
    char* StderrBuffer;
    PgQueryError* Error;
};
TqvPgParseTreeAndError pg_query_raw_parse(const char* AInput);
void* pg_query_enter_memory_context();
void pg_query_exit_memory_context(void* AContext);
void pg_query_free_error(PgQueryError* AError);

struct TqvPgStringInfo {
    char* Data;
    int Length;
    int MaxLength;
    int Cursor;
};
void initStringInfo(TqvPgStringInfo* AString);
void deparseSelectStmt(TqvPgStringInfo* AString, void* ASelect);
}

namespace {

// The server's List (nodes/pg_list.h) and RawStmt (nodes/parsenodes.h), as far as read here.
struct TqvPgListHead {
    int Tag;
    int Length;
    int MaxLength;
    void** Elements;
};
struct TqvPgRawStatement {
    int Tag;
    void* Statement;
    int Location;
    int Length;
};

int StatementCount(const TqvPgParseTreeAndError& AResult) {
    if (!AResult.Tree)
        return 0;
    return reinterpret_cast<const TqvPgListHead*>(AResult.Tree)->Length;
}

void FreeParseResult(const TqvPgParseTreeAndError& AResult) {
    std::free(AResult.StderrBuffer);
    if (AResult.Error)
        pg_query_free_error(AResult.Error);
}

// A memory context for one parse: what the parse allocates is freed with it.
class TqvPgMemoryContext {
public:
    TqvPgMemoryContext()
        : fContext(pg_query_enter_memory_context()) {}
    ~TqvPgMemoryContext() { pg_query_exit_memory_context(fContext); }
    TqvPgMemoryContext(const TqvPgMemoryContext&) = delete;
    TqvPgMemoryContext& operator=(const TqvPgMemoryContext&) = delete;

private:
    void* fContext;
};

// The SQL the raw parse of a text holding one SELECT writes back, and its length; 0 when the
// parse fails or reads more or fewer statements.
int ParseDeparseInto(const QByteArray& AText, QByteArray* AWritten) {
    TqvPgMemoryContext context;
    const TqvPgParseTreeAndError parsed = pg_query_raw_parse(AText.constData());
    int written = 0;
    if (!parsed.Error && StatementCount(parsed) == 1) {
        const auto* raw = static_cast<const TqvPgRawStatement*>(
            reinterpret_cast<const TqvPgListHead*>(parsed.Tree)->Elements[0]);
        TqvPgStringInfo sql;
        initStringInfo(&sql);
        deparseSelectStmt(&sql, raw->Statement);
        written = sql.Length;
        if (AWritten)
            *AWritten = QByteArray(sql.Data, sql.Length);
    }
    FreeParseResult(parsed);
    return written;
}

} // namespace

bool TqvPgQueryParser::ReadsOneSelect(const QByteArray& AText) {
    const PgQueryParseResult parsed = pg_query_parse(AText.constData());
    const QByteArray tree(parsed.parse_tree ? parsed.parse_tree : "");
    const bool oneSelect = !parsed.error && Parse(AText) == 1 &&
                           tree.contains("\"stmts\":[{\"stmt\":{\"SelectStmt\":");
    pg_query_free_parse_result(parsed);
    if (!oneSelect)
        return false;
    const PgQueryProtobufParseResult protobuf = pg_query_parse_protobuf(AText.constData());
    const PgQueryDeparseResult written = pg_query_deparse_protobuf(protobuf.parse_tree);
    const bool writes = !protobuf.error && !written.error && written.query;
    const QByteArray viaProtobuf(writes ? written.query : "");
    pg_query_free_deparse_result(written);
    pg_query_free_protobuf_parse_result(protobuf);
    if (!writes)
        return false;
    // The raw tree is read through this file's own picture of the server's structures: a
    // library whose layout differs would be measured doing something else.
    QByteArray viaRawTree;
    ParseDeparseInto(AText, &viaRawTree);
    if (viaRawTree != viaProtobuf)
        throw EqvException(QStringLiteral("libpg_query's raw tree is not as this benchmark reads "
                                          "it: ") +
                           QString::fromUtf8(AText));
    return true;
}

int TqvPgQueryParser::Parse(const QByteArray& AText) {
    TqvPgMemoryContext context;
    const TqvPgParseTreeAndError parsed = pg_query_raw_parse(AText.constData());
    const int statements = parsed.Error ? 0 : StatementCount(parsed);
    FreeParseResult(parsed);
    return statements;
}

int TqvPgQueryParser::ParseDeparse(const QByteArray& AText) {
    return ParseDeparseInto(AText, nullptr);
}
