#pragma once

// Finds the rows of a select list by the SQL of their expression and by the column names
// they output, while the clauses of one SELECT load. Comparing a clause item with every
// row, and writing every row's expression again for each comparison, made a long GROUP
// BY, ORDER BY or WHERE list cost the square of its length (and more); here each row is
// written once and found through a hash.
//
// The index answers candidates only: a row whose expression changes after it was keyed
// must be told (RowChanged), and the caller still checks what else it asks of a row.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TastTokenIdentifier;
class TqvSelectItem;

using TqvSelectRows = QList<TqvSelectItem*>;

class TqvSelectRowIndex {
public:
    // ARows is the list's row list, read at each question; the index keeps no copy.
    explicit TqvSelectRowIndex(const TqvSelectRows& ARows);

    // Indexes (ascending) of the rows whose expression writes as AKey.
    QList<int> RowsWithExpression(const QString& AKey);
    // Indexes (ascending) of the rows that may output a column named AName.
    QList<int> RowsNamed(const TastTokenIdentifier* AName);
    // The row at AIndex was loaded again: it is keyed anew at the next question.
    void RowChanged(int AIndex);
    // The first row without an expression, or -1. Rows only gain expressions while a
    // clause loads, so the search goes on from where it stopped the last time.
    int FirstFreeRow();

private:
    void KeyNewRows();
    void KeyRow(int AIndex);
    static void InsertSorted(QList<int>& AIndexes, int AIndex);
    static QString NameKey(const TastTokenIdentifier* AName);

    // What a row was keyed under, to forget it when the row changes.
    struct TRowKeys {
        QString Expression;
        QStringList Names;
    };

    const TqvSelectRows& fRows;
    int fKeyedRows = 0;
    int fFreeSearchFrom = 0;
    std::vector<TRowKeys> fRowKeys;
    QHash<QString, QList<int>> fByExpression;
    QHash<QString, QList<int>> fByName;
};
