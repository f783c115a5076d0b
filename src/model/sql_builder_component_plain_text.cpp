#include "model/sql_builder_component_plain_text.h"

#include "core/sql/builder/piped_builder.h"

TqvSQLBuilderPlainText::TqvSQLBuilderPlainText(QObject* AOwner)
    : TqvBaseSQLBuilder(AOwner) {}

std::unique_ptr<TSQLBuilder> TqvSQLBuilderPlainText::CreateSQLBuilder() const {
    return std::make_unique<TSQLBuilderPiped>();
}

TSQLBuilderPiped* TqvSQLBuilderPlainText::SQLBuilder() const {
    return static_cast<TSQLBuilderPiped*>(TqvBaseSQLBuilder::SQLBuilder());
}

bool TqvSQLBuilderPlainText::DynamicIndents() const {
    return SQLBuilder()->DynamicIndents();
}

void TqvSQLBuilderPlainText::SetDynamicIndents(bool AValue) {
    SQLBuilder()->SetDynamicIndents(AValue);
}

bool TqvSQLBuilderPlainText::DynamicRightMargin() const {
    return SQLBuilder()->DynamicRightMargin();
}

void TqvSQLBuilderPlainText::SetDynamicRightMargin(bool AValue) {
    SQLBuilder()->SetDynamicRightMargin(AValue);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_sql_builder_component_plain_text.cpp"
