#include "tree_printer.h"

#include "core/sql/ast/tokens.h"

#include <utility>
#include <vector>

namespace {

// Levels indented as such; a deeper node is indented as deep as this and shows its
// level, so that the text grows with the number of nodes, not with their depth squared.
constexpr int kIndentedLevels = 64;

void AppendNode(QString& AText, const TastNodeBase* ANode, int ADepth) {
    if (!AText.isEmpty())
        AText += QLatin1Char('\n');
    AText += QString(2 * std::min(ADepth, kIndentedLevels), QLatin1Char(' '));
    if (ADepth > kIndentedLevels)
        AText += QLatin1Char('[') + QString::number(ADepth) + QStringLiteral("] ");
    AText += ANode->ClassInfo()->Name();
    if (const auto* token = qvAstCast<TastToken>(ANode))
        AText += QStringLiteral(" ") + token->Token();
}

} // namespace

QString qvSqlTreeText(const TastNodeBase* ARoot) {
    QString text;
    // depth first through a list of nodes still to write, the next one last: a tree as
    // deep as a long chain of operators takes no stack
    std::vector<std::pair<const TastNodeBase*, int>> pending{{ARoot, 0}};
    TastNodeBaseList children;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        AppendNode(text, node, depth);
        children.clear();
        node->GetMyChildren(children);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, depth + 1);
    }
    return text;
}
