// libFuzzer target: the input read as a connection string. A string that is refused
// raises EqvDatabaseError, nothing else; a string that is read is written in the ODBC
// form, and that form must read back to the same pairs in the same order.

#include "fuzz/fuzz_finding.h"
#include "platform/ado/connection_string.h"
#include "platform/data/database_error.h"

namespace {

QString PairsText(const TqvConnectionString& AString) {
    QString text;
    for (const auto& [key, value] : AString.Pairs())
        text += '<' + key + "> = <" + value + ">\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
    TqvConnectionString read;
    try {
        read = TqvConnectionString::Parse(qvFuzzText(AData, ASize));
    } catch (const EqvDatabaseError&) {
        return 0; // a clear error is an answer
    }
    const QString written = read.ToODBC();
    TqvConnectionString again;
    try {
        again = TqvConnectionString::Parse(written);
    } catch (const EqvDatabaseError& E) {
        qvFuzzFinding("the ODBC form does not read: " + E.Message(), PairsText(read), written);
    }
    if (again.Pairs() != read.Pairs())
        qvFuzzFinding("the ODBC form reads other pairs", PairsText(read), PairsText(again));
    return 0;
}
