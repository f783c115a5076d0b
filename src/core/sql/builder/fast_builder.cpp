/*
 * Reduces line breaks to blanks and indentation to nothing, and picks the output shortcuts anew at
 * each build start.
 */
#include "core/sql/builder/fast_builder.h"

#include <typeinfo>

TSQLBuilderFast::TSQLBuilderFast(IqvBatchUpdatable* AParent)
    : TSQLBuilder(AParent) {
    SetNewLineText(QStringLiteral(" "));
}

void TSQLBuilderFast::NewLine() {
    Space(kqvBreakInPart);
}

void TSQLBuilderFast::DoBeginBuild() {
    TSQLBuilder::DoBeginBuild();
    // Compares the exact dynamic type, so a descendant gets false.
    const bool ownSlots = typeid(*this) == typeid(TSQLBuilderFast);
    SetDirectOutput(ownSlots);
    SetOwnNodeHooks(ownSlots);
}

void TSQLBuilderFast::DoAddIndent(double /*AIndent*/, int /*APosition*/) {}

void TSQLBuilderFast::DoEndIndent() {}
