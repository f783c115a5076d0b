// The controls of the MySQL query properties: its three pages and what keeps their
// enabled states consistent.

#include "widgets/dialects/mysql/mysql_query_props_form.h"

#include "widgets/dialogs/query_props_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Heights in pixels that MyNewGroup fixes on the four boxes of the General page. The FIELDS, LINES
// and Options boxes pass no height and take the size of their contents.
constexpr int kMySelectTypeHeight = 89;
constexpr int kMySpacerHeight = 5;
constexpr int kMyGroupByHeight = 50;
constexpr int kMyLimitHeight = 44;
constexpr int kMyLockHeight = 44;
constexpr int kMyLimitEditWidth = 80;
// The INTO page holds eight rows of controls: they stand close together.
constexpr int kMyPageMargin = 6;
constexpr int kMyRowSpacing = 3;

// A group box of the given layout kind on APage, AHeight high unless 0.
template <class TLayout>
QGroupBox* MyNewGroup(const QString& AName, const QString& ACaption, QWidget* APage,
                      int AHeight = 0) {
    // APage must already have a layout, since the box is added to it below; MyNewPage installs one
    // on each page it makes.
    auto* group = new QGroupBox(ACaption, APage);
    group->setObjectName(AName);
    if (AHeight > 0)
        group->setFixedHeight(AHeight);
    // Constructing the layout with the box as its parent installs it there, so group->layout() is
    // a TLayout from here on. The static_casts in the Make...Box methods rely on that and must
    // name the same kind as the template argument.
    auto* layout = new TLayout(group);
    layout->setSpacing(kMyRowSpacing);
    APage->layout()->addWidget(group);
    return group;
}

// Creates the edit without placing it, unlike MyAddCheckBox and MyAddRadio: a grid row needs a
// cell for it, and the other callers add it to the layout themselves once its width is set.
QLineEdit* MyNewEdit(const QString& AName, const QString& AText, QWidget* AParent) {
    auto* edit = new QLineEdit(AText, AParent);
    edit->setObjectName(AName);
    return edit;
}

TqvDialogCheckBox* MyAddCheckBox(const QString& AName, const QString& ACaption, QWidget* AParent) {
    auto* box = new TqvDialogCheckBox(AName, ACaption, AParent);
    AParent->layout()->addWidget(box);
    return box;
}

// Qt makes radio buttons with the same parent widget mutually exclusive, so AParent decides not
// only where the button stands but also which buttons it switches off.
TqvDialogRadioButton* MyAddRadio(const QString& AName, const QString& ACaption, QWidget* AParent) {
    auto* button = new TqvDialogRadioButton(AName, ACaption, AParent);
    AParent->layout()->addWidget(button);
    return button;
}

// The page has no parent yet, so whoever receives it has to give it one or delete it. Its layout
// is a QVBoxLayout, which the casts in the page builders depend on.
TqvTabSheet* MyNewPage(const QString& AName, const QString& ACaption) {
    auto* page = new TqvTabSheet(AName, ACaption);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kMyPageMargin, kMyPageMargin, kMyPageMargin, kMyPageMargin);
    layout->setSpacing(kMyRowSpacing);
    return page;
}

// Row ARow of a FIELDS or LINES box: its check box and the edit beside it.
QLineEdit* MyAddTextRow(QGridLayout* AGrid, int ARow, TqvDialogCheckBox*& ABox,
                        const QString& ABoxName, const QString& ACaption, const QString& AEditName,
                        const QString& AText) {
    // The grid was installed on its group box, so its parent widget is that box. ABox is a
    // reference to the form's own pointer and is set here, while the edit comes back as the
    // result.
    QWidget* group = AGrid->parentWidget();
    ABox = new TqvDialogCheckBox(ABoxName, ACaption, group);
    QLineEdit* edit = MyNewEdit(AEditName, AText, group);
    AGrid->addWidget(ABox, ARow, 0);
    AGrid->addWidget(edit, ARow, 1);
    return edit;
}

} // namespace

// The boxes are stacked in the order of these calls. The stretch at the end takes up the spare
// height, so the fixed-height boxes stay together at the top of the page.
TqvTabSheet* TqvQueryPropsMYForm::MakeGeneralPage() {
    TqvTabSheet* page = MyNewPage(QStringLiteral("tsOptions"), QStringLiteral("General"));
    MakeSelectTypeBox(page);
    // addSpacing and addStretch belong to the box layouts and not to QLayout, hence the cast.
    static_cast<QVBoxLayout*>(page->layout())->addSpacing(kMySpacerHeight);
    MakeGroupByBox(page);
    MakeLimitBox(page);
    MakeLockBox(page);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    return page;
}

QWidget* TqvQueryPropsMYForm::MakeSelectTypeBox(QWidget* APage) {
    QGroupBox* group = MyNewGroup<QVBoxLayout>(
        QStringLiteral("gbSelectType"), QStringLiteral("SELECT"), APage, kMySelectTypeHeight);
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
    return group;
}

QWidget* TqvQueryPropsMYForm::MakeGroupByBox(QWidget* APage) {
    QGroupBox* group = MyNewGroup<QHBoxLayout>(QStringLiteral("GroupBox2"),
                                               QStringLiteral("GROUP BY"), APage, kMyGroupByHeight);
    cbGroupByWithRollup =
        MyAddCheckBox(QStringLiteral("cbGroupByWithRollup"), QStringLiteral("WITH ROLLUP"), group);
    return group;
}

QWidget* TqvQueryPropsMYForm::MakeLimitBox(QWidget* APage) {
    QGroupBox* group =
        MyNewGroup<QHBoxLayout>(QStringLiteral("GroupBox4"), QString(), APage, kMyLimitHeight);
    cbLimit = MyAddCheckBox(QStringLiteral("cbLimit"), QStringLiteral("LIMIT"), group);
    // The edit is added to the layout between the two check boxes, which gives the row LIMIT,
    // edit, OFFSET, edit. Moving an addWidget call changes the order on screen.
    eLimit = MyNewEdit(QStringLiteral("eLimit"), QStringLiteral("0"), group);
    eLimit->setFixedWidth(kMyLimitEditWidth);
    group->layout()->addWidget(eLimit);
    cbOffset = MyAddCheckBox(QStringLiteral("cbOffset"), QStringLiteral("OFFSET"), group);
    eOffset = MyNewEdit(QStringLiteral("eOffset"), QStringLiteral("0"), group);
    eOffset->setFixedWidth(kMyLimitEditWidth);
    group->layout()->addWidget(eOffset);
    // Without the stretch the controls would spread over the width of the box instead of standing
    // at its left.
    static_cast<QHBoxLayout*>(group->layout())->addStretch(1);
    return group;
}

QWidget* TqvQueryPropsMYForm::MakeLockBox(QWidget* APage) {
    QGroupBox* group =
        MyNewGroup<QHBoxLayout>(QStringLiteral("GroupBox3"), QString(), APage, kMyLockHeight);
    cbLock = MyAddCheckBox(QStringLiteral("cbLock"), QStringLiteral("LOCK"), group);
    rbLockForUpdate =
        MyAddRadio(QStringLiteral("rbLockForUpdate"), QStringLiteral("FOR UPDATE"), group);
    rbLockInShareMode =
        MyAddRadio(QStringLiteral("rbLockInShareMode"), QStringLiteral("IN SHARE MODE"), group);
    // One of the two lock modes is checked from the start, so checking LOCK later never leaves the
    // pair without a choice.
    rbLockForUpdate->setChecked(true);
    static_cast<QHBoxLayout*>(group->layout())->addStretch(1);
    return group;
}

TqvTabSheet* TqvQueryPropsMYForm::MakeIntoPage() {
    TqvTabSheet* page = MyNewPage(QStringLiteral("tsSelectInto"), QStringLiteral("INTO Clause"));
    cbInto = MyAddCheckBox(QStringLiteral("cbInto"), QStringLiteral("INTO"), page);
    eFileName = MyNewEdit(QStringLiteral("eFileName"), QStringLiteral("filename.dat"), page);
    page->layout()->addWidget(eFileName);
    // The two kinds get a widget of their own: it sets them side by side on a page that otherwise
    // stacks downwards, and as their common parent it makes them one exclusive pair.
    auto* kinds = new QWidget(page);
    kinds->setObjectName(QStringLiteral("pIntoKind"));
    auto* kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->setContentsMargins(0, 0, 0, 0);
    rbDumpFile = MyAddRadio(QStringLiteral("rbDumpFile"), QStringLiteral("DUMPFILE"), kinds);
    rbOutFile = MyAddRadio(QStringLiteral("rbOutFile"), QStringLiteral("OUTFILE"), kinds);
    rbOutFile->setChecked(true);
    kindsLayout->addStretch(1);
    page->layout()->addWidget(kinds);
    MakeFieldsBox(page);
    MakeLinesBox(page);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    return page;
}

QWidget* TqvQueryPropsMYForm::MakeFieldsBox(QWidget* APage) {
    QGroupBox* group =
        MyNewGroup<QGridLayout>(QStringLiteral("GroupBox6"), QStringLiteral("FIELDS"), APage);
    auto* grid = static_cast<QGridLayout*>(group->layout());
    // The C++ literal stands for two characters, a backslash and a t, so the edit shows the escape
    // as it is written in SQL and not a real tab. In the same way ESCAPED BY starts with two
    // backslashes and the LINES terminator with a backslash and an n.
    eFTerm = MyAddTextRow(grid, 0, cbFTerminated, QStringLiteral("cbFTerminated"),
                          QStringLiteral("TERMINATED BY"), QStringLiteral("eFTerm"),
                          QStringLiteral("\\t"));
    eFEnc = MyAddTextRow(grid, 1, cbFEnclosed, QStringLiteral("cbFEnclosed"),
                         QStringLiteral("ENCLOSED BY"), QStringLiteral("eFEnc"), QString());
    cbFEnclosedOpt = new TqvDialogCheckBox(QStringLiteral("cbFEnclosedOpt"),
                                           QStringLiteral("OPTIONALLY"), group);
    // OPTIONALLY qualifies ENCLOSED BY, so it shares row 1 with it, in the column after the edit.
    grid->addWidget(cbFEnclosedOpt, 1, 2);
    eFEsc =
        MyAddTextRow(grid, 2, cbFEscaped, QStringLiteral("cbFEscaped"),
                     QStringLiteral("ESCAPED BY"), QStringLiteral("eFEsc"), QStringLiteral("\\\\"));
    return group;
}

QWidget* TqvQueryPropsMYForm::MakeLinesBox(QWidget* APage) {
    QGroupBox* group =
        MyNewGroup<QGridLayout>(QStringLiteral("GroupBox7"), QStringLiteral("LINES"), APage);
    auto* grid = static_cast<QGridLayout*>(group->layout());
    eRStart = MyAddTextRow(grid, 0, cbRStarting, QStringLiteral("cbRStarting"),
                           QStringLiteral("STARTING BY"), QStringLiteral("eRStart"), QString());
    eRTerm = MyAddTextRow(grid, 1, cbRTerminated, QStringLiteral("cbRTerminated"),
                          QStringLiteral("TERMINATED BY"), QStringLiteral("eRTerm"),
                          QStringLiteral("\\n"));
    // The OPTIONALLY column of the FIELDS box has no counterpart here.
    grid->setColumnStretch(1, 1);
    return group;
}

TqvTabSheet* TqvQueryPropsMYForm::MakeOptionsPage() {
    TqvTabSheet* page = MyNewPage(QStringLiteral("tsLock"), QStringLiteral("Options"));
    QGroupBox* group =
        MyNewGroup<QGridLayout>(QStringLiteral("GroupBox1"), QStringLiteral("Options"), page);
    auto* grid = static_cast<QGridLayout*>(group->layout());
    int row = 0;
    // The row counter is captured by reference and grows with each call, so the six calls below
    // fill rows 0 to 5 of column 0 in their order. The group and the grid are captured as pointers
    // by value.
    const auto option = [group, grid, &row](const char* AName, const char* ACaption) {
        auto* box =
            new TqvDialogCheckBox(QString::fromLatin1(AName), QString::fromLatin1(ACaption), group);
        grid->addWidget(box, row++, 0);
        return box;
    };
    cbHighPriority = option("cbHighPriority", "HIGH_PRIORITY");
    cbStraightJoin = option("cbStraightJoin", "STRAIGHT_JOIN");
    cbBigResult = option("cbBigResult", "SQL_BIG_RESULT");
    cbBufferResult = option("cbBufferResult", "SQL_BUFFER_RESULT");
    cbSmallResult = option("cbSmallResult", "SQL_SMALL_RESULT");
    cbCalcFoundRows = option("cbCalcFoundRows", "SQL_CALC_FOUND_ROWS");
    // The cache group stands to the right of the column of options.
    cbCacheOp =
        new TqvDialogCheckBox(QStringLiteral("cbCacheOp"), QStringLiteral("Cache Option:"), group);
    rbCache =
        new TqvDialogRadioButton(QStringLiteral("rbCache"), QStringLiteral("SQL_CACHE"), group);
    rbNoCache = new TqvDialogRadioButton(QStringLiteral("rbNoCache"),
                                         QStringLiteral("SQL_NO_CACHE"), group);
    // These are the only radio buttons whose parent is this box, so they exclude each other and
    // nothing else. SQL_CACHE is the choice to start from.
    rbCache->setChecked(true);
    grid->addWidget(cbCacheOp, 0, 1);
    grid->addWidget(rbCache, 1, 1);
    grid->addWidget(rbNoCache, 2, 1);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    return page;
}

// The controls must exist before this runs, so all three pages have to be made first. The toggled
// signal comes from setChecked in code as well as from a click, but only when the state really
// changes; a box set to the value it already has runs no handler.
void TqvQueryPropsMYForm::ConnectClickHandlers() {
    // Takes the handler as a pointer to member and drops the signal's bool argument: the handlers
    // read the state from the controls, which also lets them be called directly.
    const auto onToggle = [this](QAbstractButton* AButton,
                                 void (TqvQueryPropsMYForm::*AHandler)()) {
        connect(AButton, &QAbstractButton::toggled, this,
                [this, AHandler] { (this->*AHandler)(); });
    };
    onToggle(cbCacheOp, &TqvQueryPropsMYForm::cbCacheOpClick);
    onToggle(cbInto, &TqvQueryPropsMYForm::cbIntoClick);
    // Changing the kind toggles both buttons, so the shared handler runs twice. That does no harm,
    // because it works out every state anew from the controls.
    onToggle(rbOutFile, &TqvQueryPropsMYForm::rbOutFileClick);
    onToggle(rbDumpFile, &TqvQueryPropsMYForm::rbOutFileClick);
    onToggle(cbFTerminated, &TqvQueryPropsMYForm::cbFTerminatedClick);
    onToggle(cbFEnclosed, &TqvQueryPropsMYForm::cbFEnclosedClick);
    onToggle(cbFEscaped, &TqvQueryPropsMYForm::cbFEscapedClick);
    onToggle(cbRStarting, &TqvQueryPropsMYForm::cbRStartingClick);
    onToggle(cbRTerminated, &TqvQueryPropsMYForm::cbRTerminatedClick);
    onToggle(cbLimit, &TqvQueryPropsMYForm::cbLimitClick);
    onToggle(cbOffset, &TqvQueryPropsMYForm::cbOffsetClick);
    onToggle(cbLock, &TqvQueryPropsMYForm::cbLockClick);
}

// ---- enabled states ----

void TqvQueryPropsMYForm::cbCacheOpClick() {
    rbCache->setEnabled(cbCacheOp->isChecked());
    rbNoCache->setEnabled(cbCacheOp->isChecked());
}

void TqvQueryPropsMYForm::cbIntoClick() {
    rbOutFile->setEnabled(cbInto->isChecked());
    rbDumpFile->setEnabled(cbInto->isChecked());
    // Must follow the two setEnabled calls above, because rbOutFileClick reads whether rbOutFile
    // is enabled. Called earlier, it would work with the state from before the click.
    rbOutFileClick();
    eFileName->setEnabled(cbInto->isChecked());
}

// The FIELDS and LINES options apply to OUTFILE alone. Example: with INTO, OUTFILE and TERMINATED
// BY checked, eFTerm is enabled; choosing DUMPFILE makes "on" false and disables the box and its
// edit, but the box keeps its check, so going back to OUTFILE enables both again.
void TqvQueryPropsMYForm::rbOutFileClick() {
    const bool on = rbOutFile->isChecked() && rbOutFile->isEnabled();
    for (TqvDialogCheckBox* box :
         {cbFTerminated, cbFEnclosed, cbFEscaped, cbRStarting, cbRTerminated})
        box->setEnabled(on);
    // Enabling a box emits no toggled signal, so the row handlers are called by hand, and only
    // after the loop, since they read the enabled state it has just set.
    cbFTerminatedClick();
    cbFEnclosedClick();
    cbFEscapedClick();
    cbRStartingClick();
    cbRTerminatedClick();
}

namespace {

// The edit beside ABox is enabled while the box is checked and enabled itself.
void MyFollowBox(const QAbstractButton* ABox, QWidget* AEdit) {
    // Looking at the check alone would leave an edit open beside a checked box that is itself
    // disabled, as happens when INTO is switched off.
    AEdit->setEnabled(ABox->isChecked() && ABox->isEnabled());
}

} // namespace

void TqvQueryPropsMYForm::cbFTerminatedClick() {
    MyFollowBox(cbFTerminated, eFTerm);
}

void TqvQueryPropsMYForm::cbFEnclosedClick() {
    MyFollowBox(cbFEnclosed, eFEnc);
    // OPTIONALLY follows the same rule as the edit, though it is a check box: it means nothing
    // without ENCLOSED BY.
    MyFollowBox(cbFEnclosed, cbFEnclosedOpt);
}

void TqvQueryPropsMYForm::cbFEscapedClick() {
    MyFollowBox(cbFEscaped, eFEsc);
}

void TqvQueryPropsMYForm::cbRStartingClick() {
    MyFollowBox(cbRStarting, eRStart);
}

void TqvQueryPropsMYForm::cbRTerminatedClick() {
    MyFollowBox(cbRTerminated, eRTerm);
}

void TqvQueryPropsMYForm::cbLimitClick() {
    eLimit->setEnabled(cbLimit->isChecked());
    // MySQL has no OFFSET without LIMIT, so the OFFSET box depends on the LIMIT box. With both
    // checked, unchecking LIMIT disables eLimit, cbOffset and, through cbOffsetClick, eOffset; the
    // check on OFFSET stays and counts again once LIMIT returns.
    cbOffset->setEnabled(cbLimit->isChecked());
    cbOffsetClick();
}

void TqvQueryPropsMYForm::cbOffsetClick() {
    MyFollowBox(cbOffset, eOffset);
}

// Only the enabled state changes here. The chosen lock mode stays checked while LOCK is off and is
// there again when it is switched on.
void TqvQueryPropsMYForm::cbLockClick() {
    rbLockForUpdate->setEnabled(cbLock->isChecked());
    rbLockInShareMode->setEnabled(cbLock->isChecked());
}
