#pragma once

#include "widgets/dialogs/properties_form.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class TSQLFromFunction;
class TSQLFromSource;
class TqvDataSourceObject;
class TqvDatasource;

// Edits one FROM item: its alias, the parameters of a table function, and the name of a
// common table expression it refers to (which renames that expression).
class TqvDatasourcePropsForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvDatasourcePropsForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void SaveProps() override;
    void CheckCanClose() override;

private:
    void FillParams();
    void CheckAlias();
    void CheckName();
    // The FROM source the object text called with the parameters text parses to; raises
    // with the parser's message.
    std::unique_ptr<TSQLFromSource> ParseCall() const;
    void SaveParams();

    TqvDatasource* ds = nullptr;
    TqvDataSourceObject* dso = nullptr;
    QString oldName;
    QString oldAlias;
    QString oldParams;
    TSQLFromFunction* fromFunction = nullptr;
    QWidget* pParams = nullptr;
    QLineEdit* eObj = nullptr;
    QLineEdit* eAlias = nullptr;
    QPlainTextEdit* mParams = nullptr;
};
