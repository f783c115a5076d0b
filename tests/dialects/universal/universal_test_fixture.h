#pragma once

#include "kit/dialect_test.h"

#include "core/sql/builder/fast_builder.h"
#include "dialects/universal/universal_parser.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "qt_print.h"

#include <memory>

// A context bound to the universal dialect.
class UniversalTest : public TqvDialectTest<TqvUniversalSyntaxProvider> {};

// The parser with the lookahead's end test open to tests, so that they can look at
// the ways that reach the end of the text.
class UniversalProbeParser : public UNIVERSALParser {
public:
    using TqvBaseParser::Expect;
    using UNIVERSALParser::UNIVERSALParser;
};
