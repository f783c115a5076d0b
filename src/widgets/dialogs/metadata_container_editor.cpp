// The metadata container editor's controls, its properties panels and its buttons; the
// tree is built and pruned in metadata_container_editor_tree.cpp.

#include "widgets/dialogs/metadata_container_editor.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/ast_messages.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/field_type.h"
#include "widgets/dialogs/dialog_service.h"
#include "widgets/dialogs/metadata_container_load.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// ObjectKindText picks among these for the read-only object type edit.
constexpr TqvAstMessage kqvQBObjectTypeTable{"qvQBObjectTypeTable", "Table"};
constexpr TqvAstMessage kqvQBObjectTypeView{"qvQBObjectTypeView", "View"};
constexpr TqvAstMessage kqvQBObjectTypeProcedure{"qvQBObjectTypeProcedure", "Procedure"};
constexpr TqvAstMessage kqvQBObjectTypeSynonym{"qvQBObjectTypeSynonym", "Synonym"};
constexpr TqvAstMessage kqvQBObjectTypeUnknown{"qvQBObjectTypeUnknown", "Unknown"};
const QString kXMLFilesFilter = QStringLiteral("XML files (*.xml)");
// Built from kXMLFilesFilter so that its first choice is exactly the text SaveToXML compares with
// the chosen filter. The order of these definitions matters, as constants of one source file are
// initialized from top to bottom.
const QString kXMLFilter = kXMLFilesFilter + QStringLiteral(";;All files (*)");
const QString kXMLSuffix = QStringLiteral(".xml");
// The size the dialog opens with, unless the panels ask for more: the constructor takes the larger
// value for width and for height separately.
constexpr int kEditorWidth = 560;
constexpr int kEditorHeight = 372;
constexpr int kPropertiesWidth = 237;
constexpr int kXMLButtonWidth = 168;

// Each path follows the object names from the dialog down to a control and ends with a property.
// Tool buttons and the group box are plain Qt widgets without a Caption, so their own toolTip,
// text and title are used. The one-letter texts of the toggles are not listed and stay as they are
// built.
const QStringList kEditorTexts = {
    QStringLiteral("Caption"),
    QStringLiteral("pTop.lContainer.Caption"),
    QStringLiteral("pTop.lProperties.Caption"),
    QStringLiteral("pTop.sbUserObjects.toolTip"),
    QStringLiteral("pTop.sbSystemObjects.toolTip"),
    QStringLiteral("pTop.sbTables.toolTip"),
    QStringLiteral("pTop.sbViews.toolTip"),
    QStringLiteral("pTop.sbProcedures.toolTip"),
    QStringLiteral("pTop.sbSynonyms.toolTip"),
    QStringLiteral("pTop.sbLoad.toolTip"),
    QStringLiteral("pTop.sbLoad.text"),
    QStringLiteral("pTop.sbDelete.toolTip"),
    QStringLiteral("sSplitter.pLeft.lNoProperties.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.checkSystem.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.checkVisible.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.lObjectType.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.gbName.title"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.gbName.lDatabase.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.gbName.lSchema.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.gbName.lName.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.lAltName.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.lDescription.Caption"),
    QStringLiteral("sSplitter.pLeft.pObjectProps.lLongDescription.Caption"),
    QStringLiteral("sSplitter.pLeft.pFieldProps.lFieldName.Caption"),
    QStringLiteral("sSplitter.pLeft.pFieldProps.lFieldType.Caption"),
    QStringLiteral("sSplitter.pLeft.pFieldProps.lFieldAltName.Caption"),
    QStringLiteral("sSplitter.pLeft.pFieldProps.lFieldDescription.Caption"),
    QStringLiteral("sSplitter.pLeft.pFieldProps.lFieldLongDescription.Caption"),
    QStringLiteral("pBottom.bLoadFromXML.Caption"),
    QStringLiteral("pBottom.bSaveToXML.Caption"),
    QStringLiteral("pBottom.bOk.Caption"),
    QStringLiteral("pBottom.bCancel.Caption"),
};

QLineEdit* NewEditorEdit(const QString& AName, QWidget* AParent, bool AReadOnly) {
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    edit->setReadOnly(AReadOnly);
    return edit;
}

void AddEditorRow(QFormLayout* ALayout, QWidget* AParent, const QString& ALabelName,
                  const QString& ACaption, QWidget* AField) {
    ALayout->addRow(new TqvDialogLabel(ALabelName, ACaption, AParent), AField);
}

// Decided by the runtime type; an object of none of the four classes, or a null pointer, gives the
// text for unknown.
QString ObjectKindText(const TqvMetadataObject* AObject) {
    if (dynamic_cast<const TqvMetadataTable*>(AObject))
        return qvAstMessage(kqvQBObjectTypeTable);
    if (dynamic_cast<const TqvMetadataView*>(AObject))
        return qvAstMessage(kqvQBObjectTypeView);
    if (dynamic_cast<const TqvMetadataProcedure*>(AObject))
        return qvAstMessage(kqvQBObjectTypeProcedure);
    if (dynamic_cast<const TqvMetadataSynonym*>(AObject))
        return qvAstMessage(kqvQBObjectTypeSynonym);
    return qvAstMessage(kqvQBObjectTypeUnknown);
}

} // namespace

// Edits a working copy: the tree and the panels show objects of fTemporaryMetadataContainer, and
// AcceptCopy assigns it back to AContainer. AContainer is not owned, must not be null and has to
// outlive the dialog. With AForceSave the Cancel button is hidden and Escape accepts instead of
// rejecting.
TfMetadataContainerEditor::TfMetadataContainerEditor(QWidget* AParent,
                                                     TqvMetadataContainer* AContainer,
                                                     bool AForceSave)
    : TqvLocalizedDialog(AParent)
    , fEditedMetadataContainer(AContainer)
    , fMetadataFilter(std::make_unique<TqvMetadataFilter>())
    , fTemporarySQLContext(std::make_unique<TqvBaseSQLContext>())
    , fForceSaveResults(AForceSave) {
    // The copy gets an SQL context of its own, set up from the original one. The context has to
    // exist first because the container is built on it; it is pointed at the container once that
    // has its contents.
    fTemporarySQLContext->Assign(AContainer->SQLContext());
    fTemporaryMetadataContainer =
        std::make_unique<TqvMetadataContainer>(fTemporarySQLContext.get());
    fTemporaryMetadataContainer->Assign(AContainer);
    fTemporarySQLContext->SetMetadataContainer(fTemporaryMetadataContainer.get());
    setWindowTitle(QStringLiteral("Metadata Container Editor"));
    // Controls come first, as the localizer takes their texts and RebuildTree needs the tree and
    // the toggles. The delete button and the panels then start from the state of the finished
    // tree.
    CreateControls();
    StartLocalizing(kEditorTexts);
    // Never smaller than what the panels need in the current font.
    resize(minimumSizeHint().expandedTo(QSize(kEditorWidth, kEditorHeight)));
    RebuildTree();
    UpdateDeleteButton();
    ShowPropertiesPanel();
}

TfMetadataContainerEditor::~TfMetadataContainerEditor() {
    // The tree's items point into the working copy: they go first.
    tMetadata->clear();
    // The context lets go of the container before it is destroyed, and the container is freed
    // explicitly while the context it was built on still exists. Clearing the tree has to come
    // earlier still, because a change of current item runs UpdateDeleteButton, which reads the
    // container.
    fTemporarySQLContext->SetMetadataContainer(nullptr);
    fTemporaryMetadataContainer.reset();
}

// Assigns the contents to the dialog's own filter, so the caller keeps its object. Null leaves the
// present filter, and passing the dialog's own filter does nothing. sbLoadClick hands this filter
// to the wizard.
void TfMetadataContainerEditor::SetMetadataFilter(const TqvMetadataFilter* AValue) {
    if (AValue && AValue != fMetadataFilter.get())
        fMetadataFilter->Assign(AValue);
}

// ---- controls ----

void TfMetadataContainerEditor::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTopPanel());
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("sSplitter"));
    splitter->setChildrenCollapsible(false);
    // A widget created with the splitter as parent becomes its next pane, so the tree is pane 0
    // and pLeft pane 1. The stretch factor below relies on this order.
    tMetadata = new QTreeWidget(splitter);
    tMetadata->setObjectName(QStringLiteral("tMetadata"));
    tMetadata->setHeaderHidden(true);
    tMetadata->setIndentation(19);
    // The tree has the focus while the user works in it, so its key presses are caught by
    // eventFilter before the tree handles them.
    tMetadata->installEventFilter(this);
    // Every change of current item, by the user or by clearing the tree, passes here and swaps the
    // panels and the objects behind them.
    connect(tMetadata, &QTreeWidget::currentItemChanged, this, [this] {
        ShowPropertiesPanel();
        UpdateDeleteButton();
    });
    auto* pLeft = new QWidget(splitter);
    pLeft->setObjectName(QStringLiteral("pLeft"));
    pLeft->setMinimumWidth(kPropertiesWidth);
    auto* leftLayout = new QVBoxLayout(pLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // The label and the two panels share this layout; ShowPropertiesPanel leaves one of the three
    // visible.
    lNoProperties = new TqvDialogLabel(QStringLiteral("lNoProperties"),
                                       QStringLiteral("No properties for this node"), pLeft);
    lNoProperties->setAlignment(Qt::AlignCenter);
    leftLayout->addWidget(lNoProperties);
    leftLayout->addWidget(CreateObjectPanel(pLeft));
    leftLayout->addWidget(CreateFieldPanel(pLeft));
    // Gives the tree the extra width when the dialog grows; the properties pane has no stretch of
    // its own.
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter, 1);
    layout->addWidget(CreateBottomPanel());
}

// Makes one of the show/hide buttons of the tree. Switching it rebuilds the whole tree, after
// which the delete button is set again, since the current item may be gone. AParent must already
// have a layout, because the button adds itself to it.
QToolButton* TfMetadataContainerEditor::NewToggle(QWidget* AParent, const QString& AName,
                                                  const QString& ACaption, const QString& AHint) {
    auto* button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setText(ACaption);
    button->setToolTip(AHint);
    button->setCheckable(true);
    // Checked before the signal is connected: CreateTopPanel runs before the tree exists, and a
    // toggled signal at this point would call RebuildTree too early.
    button->setChecked(true);
    connect(button, &QToolButton::toggled, this, [this] {
        RebuildTree();
        UpdateDeleteButton();
    });
    AParent->layout()->addWidget(button);
    return button;
}

QWidget* TfMetadataContainerEditor::CreateTopPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pTop"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TqvDialogLabel(QStringLiteral("lContainer"),
                                         QStringLiteral("Metadata Container:"), panel));
    sbUserObjects = NewToggle(panel, QStringLiteral("sbUserObjects"), QStringLiteral("U"),
                              QStringLiteral("Show User Objects"));
    sbSystemObjects = NewToggle(panel, QStringLiteral("sbSystemObjects"), QStringLiteral("S"),
                                QStringLiteral("Show System Objects"));
    sbTables = NewToggle(panel, QStringLiteral("sbTables"), QStringLiteral("T"),
                         QStringLiteral("Show Tables"));
    sbViews = NewToggle(panel, QStringLiteral("sbViews"), QStringLiteral("V"),
                        QStringLiteral("Show Views"));
    sbProcedures = NewToggle(panel, QStringLiteral("sbProcedures"), QStringLiteral("P"),
                             QStringLiteral("Show Procedures"));
    // Has the same letter as sbSystemObjects; the tooltip tells the two apart for the user, the
    // object name for the localizer.
    sbSynonyms = NewToggle(panel, QStringLiteral("sbSynonyms"), QStringLiteral("S"),
                           QStringLiteral("Show Synonyms"));
    auto* sbLoad = new QToolButton(panel);
    sbLoad->setObjectName(QStringLiteral("sbLoad"));
    sbLoad->setText(QStringLiteral("Load..."));
    sbLoad->setToolTip(QStringLiteral("Load Metadata Wizard..."));
    connect(sbLoad, &QToolButton::clicked, this, &TfMetadataContainerEditor::sbLoadClick);
    layout->addWidget(sbLoad);
    sbDelete = new QToolButton(panel);
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    sbDelete->setText(QStringLiteral("X"));
    sbDelete->setToolTip(QStringLiteral("Remove selected object/group"));
    connect(sbDelete, &QToolButton::clicked, this, &TfMetadataContainerEditor::DeleteSelected);
    layout->addWidget(sbDelete);
    layout->addStretch(1);
    layout->addWidget(new TqvDialogLabel(QStringLiteral("lProperties"),
                                         QStringLiteral("Metadata Item Properties:"), panel));
    return panel;
}

// Type and name parts are read-only and just shown. The two boxes, the alternative name and both
// descriptions can be edited, and each of them reports to ObjectPropsChanged.
QWidget* TfMetadataContainerEditor::CreateObjectPanel(QWidget* AParent) {
    pObjectProps = new QWidget(AParent);
    pObjectProps->setObjectName(QStringLiteral("pObjectProps"));
    auto* layout = new QFormLayout(pObjectProps);
    eObjectType = NewEditorEdit(QStringLiteral("eObjectType"), pObjectProps, true);
    AddEditorRow(layout, pObjectProps, QStringLiteral("lObjectType"),
                 QStringLiteral("Object type:"), eObjectType);
    auto* names = new QGroupBox(QStringLiteral("Object Name"), pObjectProps);
    names->setObjectName(QStringLiteral("gbName"));
    auto* namesLayout = new QFormLayout(names);
    eDatabase = NewEditorEdit(QStringLiteral("eDatabase"), names, true);
    eSchema = NewEditorEdit(QStringLiteral("eSchema"), names, true);
    eName = NewEditorEdit(QStringLiteral("eName"), names, true);
    AddEditorRow(namesLayout, names, QStringLiteral("lDatabase"), QStringLiteral("Database:"),
                 eDatabase);
    AddEditorRow(namesLayout, names, QStringLiteral("lSchema"), QStringLiteral("Schema:"), eSchema);
    AddEditorRow(namesLayout, names, QStringLiteral("lName"), QStringLiteral("Name:"), eName);
    layout->addRow(names);
    checkSystem = new TqvDialogCheckBox(QStringLiteral("checkSystem"), QStringLiteral("System"),
                                        pObjectProps);
    checkVisible = new TqvDialogCheckBox(QStringLiteral("checkVisible"), QStringLiteral("Visible"),
                                         pObjectProps);
    // The System box takes the label column and the Visible box the field column, so both stand in
    // one row.
    layout->addRow(checkSystem, checkVisible);
    eAltName = NewEditorEdit(QStringLiteral("eAltName"), pObjectProps, false);
    eDescription = NewEditorEdit(QStringLiteral("eDescription"), pObjectProps, false);
    mLongDescription = new QPlainTextEdit(pObjectProps);
    mLongDescription->setObjectName(QStringLiteral("mLongDescription"));
    AddEditorRow(layout, pObjectProps, QStringLiteral("lAltName"),
                 QStringLiteral("Alternative Name:"), eAltName);
    AddEditorRow(layout, pObjectProps, QStringLiteral("lDescription"),
                 QStringLiteral("Description:"), eDescription);
    AddEditorRow(layout, pObjectProps, QStringLiteral("lLongDescription"),
                 QStringLiteral("Long Description:"), mLongDescription);
    // These signals also fire when code sets a value, not only when the user types.
    // SetMetadataObject therefore raises fLoading while it fills the controls.
    for (QCheckBox* check : {checkSystem, checkVisible})
        connect(check, &QCheckBox::toggled, this, &TfMetadataContainerEditor::ObjectPropsChanged);
    for (QLineEdit* edit : {eAltName, eDescription})
        connect(edit, &QLineEdit::textChanged, this,
                &TfMetadataContainerEditor::ObjectPropsChanged);
    connect(mLongDescription, &QPlainTextEdit::textChanged, this,
            &TfMetadataContainerEditor::ObjectPropsChanged);
    return pObjectProps;
}

// Works like the object panel: name and type are read-only, and the other three controls report
// each change to FieldPropsChanged.
QWidget* TfMetadataContainerEditor::CreateFieldPanel(QWidget* AParent) {
    pFieldProps = new QWidget(AParent);
    pFieldProps->setObjectName(QStringLiteral("pFieldProps"));
    auto* layout = new QFormLayout(pFieldProps);
    eFieldName = NewEditorEdit(QStringLiteral("eFieldName"), pFieldProps, true);
    eFieldType = NewEditorEdit(QStringLiteral("eFieldType"), pFieldProps, true);
    eFieldAltName = NewEditorEdit(QStringLiteral("eFieldAltName"), pFieldProps, false);
    eFieldDescription = NewEditorEdit(QStringLiteral("eFieldDescription"), pFieldProps, false);
    eFieldLongDescription = new QPlainTextEdit(pFieldProps);
    eFieldLongDescription->setObjectName(QStringLiteral("eFieldLongDescription"));
    AddEditorRow(layout, pFieldProps, QStringLiteral("lFieldName"), QStringLiteral("Field Name:"),
                 eFieldName);
    AddEditorRow(layout, pFieldProps, QStringLiteral("lFieldType"), QStringLiteral("Field Type:"),
                 eFieldType);
    AddEditorRow(layout, pFieldProps, QStringLiteral("lFieldAltName"),
                 QStringLiteral("Alternative Name:"), eFieldAltName);
    AddEditorRow(layout, pFieldProps, QStringLiteral("lFieldDescription"),
                 QStringLiteral("Description:"), eFieldDescription);
    AddEditorRow(layout, pFieldProps, QStringLiteral("lFieldLongDescription"),
                 QStringLiteral("Long Description:"), eFieldLongDescription);
    for (QLineEdit* edit : {eFieldAltName, eFieldDescription})
        connect(edit, &QLineEdit::textChanged, this, &TfMetadataContainerEditor::FieldPropsChanged);
    connect(eFieldLongDescription, &QPlainTextEdit::textChanged, this,
            &TfMetadataContainerEditor::FieldPropsChanged);
    return pFieldProps;
}

QWidget* TfMetadataContainerEditor::CreateBottomPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pBottom"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* load = new TqvDialogButton(QStringLiteral("bLoadFromXML"),
                                     QStringLiteral("Load Metadata from XML file..."), panel);
    auto* save = new TqvDialogButton(QStringLiteral("bSaveToXML"),
                                     QStringLiteral("Save Metadata to XML file..."), panel);
    for (QPushButton* button : {static_cast<QPushButton*>(load), static_cast<QPushButton*>(save)}) {
        button->setMinimumWidth(kXMLButtonWidth);
        // Push buttons in a dialog are auto-default, so a focused one would take the Enter key.
        // With this off, Enter goes to the default button, OK, even while one of these two has the
        // focus.
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    connect(load, &QPushButton::clicked, this, &TfMetadataContainerEditor::LoadFromXML);
    connect(save, &QPushButton::clicked, this, &TfMetadataContainerEditor::SaveToXML);
    layout->addStretch(1);
    auto* ok = new TqvDialogButton(QStringLiteral("bOk"), QStringLiteral("OK"), panel);
    ok->setDefault(true);
    // Connected to AcceptCopy and not to accept, as the working copy must be assigned back before
    // the dialog closes.
    connect(ok, &QPushButton::clicked, this, &TfMetadataContainerEditor::AcceptCopy);
    layout->addWidget(ok);
    auto* cancel = new TqvDialogButton(QStringLiteral("bCancel"), QStringLiteral("Cancel"), panel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    // Goes together with keyPressEvent, which makes Escape accept in the same mode.
    cancel->setVisible(!fForceSaveResults);
    return panel;
}

// ---- properties panels ----

void TfMetadataContainerEditor::ShowPropertiesPanel() {
    // An item carries its object as a void pointer under UserRole and its node kind under UserRole
    // + 1. The kind decides what the pointer is cast to, so the two must be stored consistently.
    // With no current item the kind counts as a group, and the label for no properties is shown.
    const QTreeWidgetItem* item = tMetadata->currentItem();
    const int kind = item ? item->data(0, Qt::UserRole + 1).toInt() : nkGroup;
    void* data = item ? item->data(0, Qt::UserRole).value<void*>() : nullptr;
    // Both setters run each time, so the object or field shown before is dropped. For a field node
    // fMetadataObject becomes null and fMetadataField is set, hence at most one of them is
    // non-null afterwards.
    SetMetadataObject(kind == nkObject ? static_cast<TqvMetadataObject*>(data) : nullptr);
    SetMetadataField(kind == nkField ? static_cast<TqvMetadataField*>(data) : nullptr);
    pObjectProps->setVisible(fMetadataObject != nullptr);
    pFieldProps->setVisible(fMetadataField != nullptr);
    lNoProperties->setVisible(!fMetadataObject && !fMetadataField);
}

// Null just drops the pointer; the controls keep their old texts, which ObjectPropsChanged then
// ignores.
void TfMetadataContainerEditor::SetMetadataObject(TqvMetadataObject* AValue) {
    fMetadataObject = AValue;
    if (AValue == nullptr)
        return;
    // Without the flag the first control to change would run ObjectPropsChanged, which writes all
    // five properties. Going from object A to B, a change of checkSystem would store A's
    // alternative name and descriptions in B before they are loaded. The rollback restores the
    // flag on leaving the method, also by an exception.
    const QScopedValueRollback<bool> loading(fLoading, true);
    eObjectType->setText(ObjectKindText(AValue));
    eDatabase->setText(AValue->DatabaseStrNotQuoted());
    eSchema->setText(AValue->SchemaStrNotQuoted());
    eName->setText(AValue->NameStrNotQuoted());
    checkSystem->setChecked(AValue->System());
    checkVisible->setChecked(AValue->Visible());
    eAltName->setText(AValue->AltName());
    eDescription->setText(AValue->ShortDescription());
    mLongDescription->setPlainText(AValue->LongDescription());
}

void TfMetadataContainerEditor::SetMetadataField(TqvMetadataField* AValue) {
    fMetadataField = AValue;
    if (AValue == nullptr)
        return;
    // The same guard as for objects: filling the first edit would otherwise write the previous
    // field's remaining texts into this one.
    const QScopedValueRollback<bool> loading(fLoading, true);
    eFieldName->setText(AValue->NameStrNotQuoted());
    // mid(2) leaves out the first two characters of the type's identifier; one of two characters
    // or fewer shows as an empty text.
    eFieldType->setText(FieldTypeIdent(AValue->FieldType()).mid(2));
    eFieldAltName->setText(AValue->AltName());
    eFieldDescription->setText(AValue->ShortDescription());
    eFieldLongDescription->setPlainText(AValue->LongDescription());
}

// Runs on each keystroke or click and writes all five values, whichever control changed. They go
// into the working copy at once, so there is no separate step for applying a panel before another
// item is selected.
void TfMetadataContainerEditor::ObjectPropsChanged() {
    if (fLoading || fMetadataObject == nullptr)
        return;
    fMetadataObject->SetSystem(checkSystem->isChecked());
    fMetadataObject->SetVisible(checkVisible->isChecked());
    fMetadataObject->SetAltName(eAltName->text());
    fMetadataObject->SetShortDescription(eDescription->text());
    fMetadataObject->SetLongDescription(mLongDescription->toPlainText());
}

void TfMetadataContainerEditor::FieldPropsChanged() {
    if (fLoading || fMetadataField == nullptr)
        return;
    // Name and type are not written back, as their edits are read-only.
    fMetadataField->SetAltName(eFieldAltName->text());
    fMetadataField->SetShortDescription(eFieldDescription->text());
    fMetadataField->SetLongDescription(eFieldLongDescription->toPlainText());
}

// Needs a current item and a loaded container. It has to be called after whatever changes either,
// which is why each RebuildTree in these methods is followed by it.
void TfMetadataContainerEditor::UpdateDeleteButton() {
    sbDelete->setEnabled(tMetadata->currentItem() != nullptr &&
                         fTemporaryMetadataContainer->Loaded());
}

// ---- buttons ----

void TfMetadataContainerEditor::SaveToXML() {
    QString chosenFilter;
    QString fileName =
        qvDialogService().GetSaveFileName(this, QString(), QString(), kXMLFilter, &chosenFilter);
    // An empty name means that the user cancelled, and nothing is written.
    if (fileName.isEmpty())
        return;
    // A name saved as an XML file gets that extension; with all files it stays as typed.
    if (chosenFilter == kXMLFilesFilter && !fileName.endsWith(kXMLSuffix, Qt::CaseInsensitive))
        fileName += kXMLSuffix;
    // Writes the working copy, so edits made in the panels reach the file before OK and even if
    // the dialog is cancelled later. With the XML filter "meta" is saved as "meta.xml", while
    // "META.XML" keeps its name because the comparison ignores case.
    fTemporaryMetadataContainer->SaveToXMLFile(fileName);
}

void TfMetadataContainerEditor::sbLoadClick() {
    {
        // The wizard loads straight into the working copy. The inner block destroys it before the
        // tree is rebuilt, and its result is not read: the tree is rebuilt however it ends, since
        // the copy may have changed by then.
        TfqvQBMetadataContainerLoad wizard(this, fTemporaryMetadataContainer.get());
        wizard.SetMetadataFilter(fMetadataFilter.get());
        wizard.exec();
    }
    // The wizard may have freed objects of the copy (clearing it, or replacing objects it
    // loaded again): the panels and the tree let go of them before anything reads them.
    ForgetShownObjects();
    RebuildTree();
    UpdateDeleteButton();
}

// Clears the pointers before the tree, so that ObjectPropsChanged and FieldPropsChanged return
// early from here on. Call it before the tree's objects are freed or, as after the wizard, before
// anything can read them again, and follow it with RebuildTree to fill the tree.
void TfMetadataContainerEditor::ForgetShownObjects() {
    SetMetadataObject(nullptr);
    SetMetadataField(nullptr);
    tMetadata->clear();
}

void TfMetadataContainerEditor::LoadFromXML() {
    const QString fileName =
        qvDialogService().GetOpenFileName(this, QString(), QString(), kXMLFilter);
    // Leaves before ForgetShownObjects, so cancelling keeps the tree and the current panel as they
    // are.
    if (fileName.isEmpty())
        return;
    // The panels and the tree point into the copy that the load replaces.
    ForgetShownObjects();
    fTemporaryMetadataContainer->LoadFromXMLFile(fileName);
    // Fills the tree from the objects just loaded; the old items are already gone.
    RebuildTree();
    UpdateDeleteButton();
}

// The caller's container gets the result before accept() ends the dialog, so it is up to date when
// exec() returns Accepted.
void TfMetadataContainerEditor::AcceptCopy() {
    fEditedMetadataContainer->Assign(fTemporaryMetadataContainer.get());
    accept();
}

void TfMetadataContainerEditor::keyPressEvent(QKeyEvent* AEvent) {
    // Has to be handled ahead of the base class, where Escape rejects the dialog and the working
    // copy would be dropped. Other keys, and Escape without forced saving, go on to the base
    // class.
    if (AEvent->key() == Qt::Key_Escape && fForceSaveResults) {
        AcceptCopy();
        return;
    }
    TqvLocalizedDialog::keyPressEvent(AEvent);
}

bool TfMetadataContainerEditor::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == tMetadata && AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        // Only a plain Delete removes the selection; with Shift or Ctrl the key goes on to the
        // tree. Returning true keeps the tree from handling the same key press again.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            DeleteSelected();
            return true;
        }
    }
    return TqvLocalizedDialog::eventFilter(AWatched, AEvent);
}

// Runs the editor modally and returns true when it was accepted, with AContainer then holding the
// edited contents. After a cancel the working copy goes away with the editor. AFilter may be null,
// which keeps the editor's own default filter.
bool qvShowMetadataContainerEditor(QWidget* AParent, TqvMetadataContainer* AContainer,
                                   const TqvMetadataFilter* AFilter) {
    TfMetadataContainerEditor editor(AParent, AContainer);
    editor.SetMetadataFilter(AFilter);
    return editor.exec() == QDialog::Accepted;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_metadata_container_editor.cpp"
