#include "tree_printer.h"

#include "core/sql/ast/tokens.h"

namespace {

void AppendNode(QString& AText, const TastNodeBase* ANode, int ADepth) {
    if (!AText.isEmpty())
        AText += QLatin1Char('\n');
    AText += QString(2 * ADepth, QLatin1Char(' '));
    AText += ANode->ClassInfo()->Name();
    if (const auto* token = qvAstCast<TastToken>(ANode))
        AText += QStringLiteral(" ") + token->Token();
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    for (const TastNodeBase* child : children)
        AppendNode(AText, child, ADepth + 1);
}

} // namespace

QString qvSqlTreeText(const TastNodeBase* ARoot) {
    QString text;
    AppendNode(text, ARoot, 0);
    return text;
}
