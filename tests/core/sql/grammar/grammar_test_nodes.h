#pragma once

// The tree that the test grammar builds: a node has a kind, a text and children, and
// writes itself as a nested list, so that tests compare whole trees as one string.

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

struct TqvTestNode;
using TqvTestNodePtr = std::unique_ptr<TqvTestNode>;

struct TqvTestNode {
    QString Kind;
    QString Text;
    std::vector<TqvTestNodePtr> Items;

    // A missing item (an operand left out) is not added.
    TqvTestNode& Add(TqvTestNodePtr item) {
        if (!item)
            return *this;
        Items.push_back(std::move(item));
        return *Items.back();
    }
    TqvTestNode& Add(const QString& kind, const QString& text = {}) {
        return Add(std::make_unique<TqvTestNode>(TqvTestNode{kind, text, {}}));
    }

    // (kind 'text' child child)
    QString Dump() const {
        QStringList parts{Kind};
        if (!Text.isEmpty())
            parts << QLatin1Char('\'') + Text + QLatin1Char('\'');
        for (const TqvTestNodePtr& item : Items)
            parts << item->Dump();
        return QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
};

inline TqvTestNodePtr MakeTestNode(const QString& kind, const QString& text = {}) {
    return std::make_unique<TqvTestNode>(TqvTestNode{kind, text, {}});
}

// A new node of the kind holding the given nodes.
template <class... Items>
TqvTestNodePtr WrapTestNodes(const QString& kind, Items&&... items) {
    TqvTestNodePtr node = MakeTestNode(kind);
    (node->Add(std::move(items)), ...);
    return node;
}
