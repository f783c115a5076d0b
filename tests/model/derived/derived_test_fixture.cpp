/*
 * Sets up the typed schema and gives access to the rows of the loaded part. Part has to run before
 * List, Row or Expressions, which read the part it stored.
 */
#include "derived_test_fixture.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "model/union_sub_query.h"

DerivedTest::DerivedTest() {
    TqvMetadataTable* orders = AddTable("Orders", {"Price", "Customer", "OrderDate", "Flag"});
    const TFieldType types[] = {ftFloat, ftString, ftDate, ftBoolean};
    // Types go to fields by position, so the array must follow the order of names above.
    for (int i = 0; i < 4; ++i)
        orders->Fields()->GetItems(i)->SetFieldType(types[i]);
    AddTable("People", {"Smith"})->Fields()->GetItems(0)->SetFieldType(ftString);
}

TqvUnionSubQuery* DerivedTest::Part(const QString& ASQL) {
    fPart = LoadBound(ASQL);
    return fPart;
}

TqvSelectList* DerivedTest::List() {
    return fPart->SelectList();
}

TqvSelectItem* DerivedTest::Row(const QString& AText) {
    for (int i = 0; i < List()->Count(); ++i)
        if (Item(i)->ExpressionString() == AText)
            return Item(i);
    // Marks the test as failed but does not stop it, so the caller still receives the null.
    ADD_FAILURE() << "no row " << AText.toStdString();
    return nullptr;
}

QStringList DerivedTest::Expressions() {
    QStringList texts;
    for (int i = 0; i < List()->Count(); ++i)
        texts << Item(i)->ExpressionString();
    return texts;
}
