#pragma once

// A union part loaded from a statement over a small typed schema, on the universal
// dialect, for the tests of the model's editing rules and derived views.

#include "../from/from_test_fixture.h"

#include "model/select_item.h"
#include "model/select_list.h"

#include <QStringList>

class DerivedTest : public FromTest {
protected:
    // Orders(Price number, Customer string, OrderDate date, Flag boolean) and
    // People(Smith string).
    DerivedTest();

    // Loads the statement with its columns bound; answers its first SELECT.
    TqvUnionSubQuery* Part(const QString& ASQL);
    TqvSelectList* List();
    TqvSelectItem* Item(int AIndex) { return List()->GetItems(AIndex); }
    // The first row whose expression writes as AText.
    TqvSelectItem* Row(const QString& AText);
    QStringList Expressions();

private:
    TqvUnionSubQuery* fPart = nullptr;
};
