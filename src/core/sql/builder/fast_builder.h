#pragma once

#include "core/sql/builder/sql_builder.h"

// A builder that writes everything on one line, for SQL text used as a value
// (names, expressions for comparison, server queries). A requested line break
// becomes a requested blank of new-line index 3, indentation is never written, and
// nothing is buffered or measured beyond appending the pieces.
class TSQLBuilderFast : public TSQLBuilder {
public:
    explicit TSQLBuilderFast(IqvBatchUpdatable* AParent = nullptr);

    void NewLine() override;

    // Length of the output so far, in UTF-16 code units.
    int GetLength() const { return OutputLength(); }

protected:
    // Direct output and no per-node calls for this very class: a descendant may override
    // the slots.
    void DoBeginBuild() override;
    void DoAddIndent(double AIndent, int APosition) override;
    void DoEndIndent() override;
};
