#pragma once

#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"
#include "platform/runtime/object.h"

#include <QString>

#include <memory>
#include <type_traits>
#include <typeinfo>

class TqvBaseSQLContext;

// A scanner class as a value: its name and a factory that builds a complete instance
// (start table filled). A syntax provider answers one of these for its dialect.
struct TqvScannerClass {
    QString ClassName;
    std::unique_ptr<TqvBaseScanner> (*Create)();
};

// A parser class as a value: its name and a factory taking the scanner and the context.
struct TqvParserClass {
    QString ClassName;
    std::unique_ptr<TqvBaseParser> (*Create)(TqvBaseScanner* AScanner,
                                             TqvBaseSQLContext* ASQLContext);
};

// The one class record of scanner class T.
template <class T>
const TqvScannerClass& qvScannerClass() {
    static_assert(std::is_base_of_v<TqvBaseScanner, T>);
    static const TqvScannerClass info{
        qvClassName(typeid(T)),
        []() -> std::unique_ptr<TqvBaseScanner> { return TqvBaseScanner::Create<T>(); }};
    return info;
}

// The one class record of parser class T.
template <class T>
const TqvParserClass& qvParserClass() {
    static_assert(std::is_base_of_v<TqvBaseParser, T>);
    static const TqvParserClass info{qvClassName(typeid(T)),
                                     [](TqvBaseScanner* AScanner, TqvBaseSQLContext* ASQLContext)
                                         -> std::unique_ptr<TqvBaseParser> {
                                         return std::make_unique<T>(AScanner, ASQLContext);
                                     }};
    return info;
}
