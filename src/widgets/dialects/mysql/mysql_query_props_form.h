#pragma once

// The MySQL query properties of one union part, on three pages: General (select mode,
// GROUP BY ... WITH ROLLUP, LIMIT and OFFSET, the lock clause), INTO Clause (INTO
// OUTFILE with its FIELDS and LINES texts, or INTO DUMPFILE; absent while the provider
// refuses INTO) and Options (the SELECT options and the cache option). The texts of
// the INTO page are those between the quotes; a quote typed into them is doubled when
// written. A LIMIT or OFFSET that does not parse keeps the dialog open with an "Error"
// box; the query changes only on OK.

#include "widgets/dialogs/properties_form.h"

class QLineEdit;
class QTabWidget;
class TMYSQLGroupByListExtender;
class TMYSQLSelectIntoOutfile;
class TMYSQLSubQuerySelectExpressionExtender;
class TSQLSubQuerySelectExpression;
class TqvMYSQLSyntaxProvider;
class TqvTabSheet;
class TqvUnionSubQuery;

class TqvQueryPropsMYForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsMYForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void SaveProps() override;
    void CheckCanClose() override;

private:
    // ---- building (mysql_query_props_pages.cpp) ----
    TqvTabSheet* MakeGeneralPage();
    QWidget* MakeSelectTypeBox(QWidget* APage);
    QWidget* MakeGroupByBox(QWidget* APage);
    QWidget* MakeLimitBox(QWidget* APage);
    QWidget* MakeLockBox(QWidget* APage);
    TqvTabSheet* MakeIntoPage();
    QWidget* MakeFieldsBox(QWidget* APage);
    QWidget* MakeLinesBox(QWidget* APage);
    TqvTabSheet* MakeOptionsPage();
    void ConnectClickHandlers();
    // Its four texts of the pack's localizer; the page captions come from its section.
    void LocalizerLocalize(TqvObject* ASender = nullptr);

    // ---- enabled states: each control follows the box or button it belongs to ----
    void cbCacheOpClick();
    void cbIntoClick();
    void rbOutFileClick();
    void cbFTerminatedClick();
    void cbFEnclosedClick();
    void cbFEscapedClick();
    void cbRStartingClick();
    void cbRTerminatedClick();
    void cbLimitClick();
    void cbOffsetClick();
    void cbLockClick();

    // ---- loading and saving ----
    // The MySQL provider of the context, or the one an automatic provider has detected;
    // null when neither.
    const TqvMYSQLSyntaxProvider* MySQLProvider() const;
    void LoadOptions();
    void LoadInto();
    void LoadOutfile(const TMYSQLSelectIntoOutfile& AOutfile);
    void LoadLimit();
    void LoadLock();
    void SaveOptions();
    void SaveInto();
    void SaveOutfile(TMYSQLSelectIntoOutfile& AOutfile);
    void SaveLimit();
    void SaveLock();
    bool IntoPageShown() const;

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;
    TMYSQLSubQuerySelectExpressionExtender* e = nullptr;
    TMYSQLGroupByListExtender* ge = nullptr;

    QTabWidget* pcMain = nullptr;
    TqvTabSheet* tsOptions = nullptr;
    TqvTabSheet* tsSelectInto = nullptr;
    TqvTabSheet* tsLock = nullptr;
    // General
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    TqvDialogCheckBox* cbGroupByWithRollup = nullptr;
    TqvDialogCheckBox* cbLimit = nullptr;
    QLineEdit* eLimit = nullptr;
    TqvDialogCheckBox* cbOffset = nullptr;
    QLineEdit* eOffset = nullptr;
    TqvDialogCheckBox* cbLock = nullptr;
    TqvDialogRadioButton* rbLockForUpdate = nullptr;
    TqvDialogRadioButton* rbLockInShareMode = nullptr;
    // INTO Clause
    TqvDialogCheckBox* cbInto = nullptr;
    QLineEdit* eFileName = nullptr;
    TqvDialogRadioButton* rbDumpFile = nullptr;
    TqvDialogRadioButton* rbOutFile = nullptr;
    TqvDialogCheckBox* cbFTerminated = nullptr;
    QLineEdit* eFTerm = nullptr;
    TqvDialogCheckBox* cbFEnclosed = nullptr;
    QLineEdit* eFEnc = nullptr;
    TqvDialogCheckBox* cbFEnclosedOpt = nullptr;
    TqvDialogCheckBox* cbFEscaped = nullptr;
    QLineEdit* eFEsc = nullptr;
    TqvDialogCheckBox* cbRStarting = nullptr;
    QLineEdit* eRStart = nullptr;
    TqvDialogCheckBox* cbRTerminated = nullptr;
    QLineEdit* eRTerm = nullptr;
    // Options
    TqvDialogCheckBox* cbHighPriority = nullptr;
    TqvDialogCheckBox* cbStraightJoin = nullptr;
    TqvDialogCheckBox* cbBigResult = nullptr;
    TqvDialogCheckBox* cbBufferResult = nullptr;
    TqvDialogCheckBox* cbSmallResult = nullptr;
    TqvDialogCheckBox* cbCalcFoundRows = nullptr;
    TqvDialogCheckBox* cbCacheOp = nullptr;
    TqvDialogRadioButton* rbCache = nullptr;
    TqvDialogRadioButton* rbNoCache = nullptr;
};
