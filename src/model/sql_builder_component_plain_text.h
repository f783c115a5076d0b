#pragma once

#include "model/sql_builder_component.h"

class TSQLBuilderPiped;

// The SQL builder component of formatted query text: its text builder breaks lines at
// the right margin, with dynamic indents and a dynamic right margin as options.
class TqvSQLBuilderPlainText : public TqvBaseSQLBuilder {
    Q_OBJECT
    Q_PROPERTY(bool DynamicIndents READ DynamicIndents WRITE SetDynamicIndents)
    Q_PROPERTY(bool DynamicRightMargin READ DynamicRightMargin WRITE SetDynamicRightMargin)

public:
    Q_INVOKABLE explicit TqvSQLBuilderPlainText(QObject* AOwner = nullptr);

    TSQLBuilderPiped* SQLBuilder() const;
    bool DynamicIndents() const;
    void SetDynamicIndents(bool AValue);
    bool DynamicRightMargin() const;
    void SetDynamicRightMargin(bool AValue);

protected:
    std::unique_ptr<TSQLBuilder> CreateSQLBuilder() const override;
};
