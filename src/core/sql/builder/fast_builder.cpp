#include "core/sql/builder/fast_builder.h"

TSQLBuilderFast::TSQLBuilderFast(IqvBatchUpdatable* AParent)
    : TSQLBuilder(AParent) {
    SetNewLineText(QStringLiteral(" "));
}

void TSQLBuilderFast::NewLine() {
    Space(3);
}

void TSQLBuilderFast::DoAddIndent(double /*AIndent*/, int /*APosition*/) {}

void TSQLBuilderFast::DoEndIndent() {}
