// The load-metadata wizard's controls: the page stack with one sheet per page, each
// under a white title, and the navigation buttons below.

#include "widgets/dialogs/metadata_container_load.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kTitleHeight = 25;
// Serves as the title's left and right margin and as the margin around the page's body. Both texts
// and controls therefore start 7 pixels from the page's edge and line up; a change to only one of
// the two uses would put them out of line.
constexpr int kTitleBorder = 7;
constexpr int kTitleFontPixels = 13;
constexpr int kPictureWidth = 130;
constexpr int kSyntaxListWidth = 275;
constexpr int kFilterListWidth = 130;
constexpr int kConnectionTestWidth = 151;
constexpr int kConnectionOptionsBorder = 8;

// Closing text of the welcome, syntax, connection type and databases pages. The save page has its
// own wording, because there the user goes on with Load instead of Next.
const QString kClickNext = QStringLiteral("Click Next to continue or Cancel to quit the wizard.");

// The page's own controls are laid out under its title, and are children of the page
// itself, so that their texts are found as "pcPages.<page>.<control>".
QVBoxLayout* WizardPageBody(QWidget* APage) {
    // Item 0 of the page's layout is the title and item 1 the body, in the order NewPage adds
    // them. Nothing is checked here, so the page must come from NewPage and nothing may be put
    // before the body: with a widget at index 1, layout() would give null. The cast holds because
    // NewPage makes the body a QVBoxLayout.
    return static_cast<QVBoxLayout*>(APage->layout()->itemAt(1)->layout());
}

// A text of a page, wrapped to the page's width.
TqvDialogLabel* AddWizardPageText(QWidget* APage, QBoxLayout* ALayout, const QString& AName,
                                  const QString& AText) {
    auto* label = new TqvDialogLabel(AName, AText, APage);
    // Without wrapping, the longest line would set the minimum width of the page and, through it,
    // of the dialog.
    label->setWordWrap(true);
    ALayout->addWidget(label);
    return label;
}

// The white band across the top of a page with its title in bold.
// The title of page "tsName" is "lTitleName": the language files tell texts apart by
// the control's name.
TqvDialogLabel* NewPageTitle(QWidget* APage, const QString& ATitle) {
    // Drops the first two letters of the page's name, so "tsLoadOpts" gives "lTitleLoadOpts". The
    // page needs its name before this call: an unnamed page would get the bare "lTitle", and two
    // of them could not be told apart.
    auto* title =
        new TqvDialogLabel(QStringLiteral("lTitle") + APage->objectName().mid(2), ATitle, APage);
    // A label normally lets its parent's background show through, so the white set below would not
    // appear without this. The text is made black together with it, to stay readable on white when
    // the desktop theme uses light text.
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(palette);
    QFont font = title->font();
    font.setBold(true);
    // A size in pixels, like the height of the band, so 13 pixel text keeps its proportion to the
    // 25 pixel minimum whatever the screen's resolution in dots per inch.
    font.setPixelSize(kTitleFontPixels);
    title->setFont(font);
    title->setMinimumHeight(kTitleHeight);
    title->setContentsMargins(kTitleBorder, 0, kTitleBorder, 0);
    return title;
}

// Makes the button a view of AAction: it takes the text and the enabled state from the action,
// follows their later changes, and triggers the action when clicked. Code that disables or renames
// the command has to do so on the action, not on the button. The button's object name is its own
// and separate from the action's.
QToolButton* NewActionButton(QWidget* AParent, const QString& AName, QAction* AAction) {
    auto* button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setDefaultAction(AAction);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The picture beside the welcome text: the pack's schema drawn as three linked boxes.
QWidget* NewWelcomePicture(QWidget* AParent) {
    auto* picture = new QLabel(AParent);
    picture->setObjectName(QStringLiteral("imgWelcome"));
    picture->setFixedWidth(kPictureWidth);
    picture->setAutoFillBackground(true);
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, Qt::white);
    picture->setPalette(palette);
    // The label's text format is left at automatic, so the leading tag is what makes it rich text.
    // Plain text here would lose the size and the colour.
    picture->setText(QStringLiteral("<div style='font-size:40px;color:#3a6ea5'>&#9783;</div>"));
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

} // namespace

// The page stack has to exist first, because NewPage makes it the parent of each page and appends
// the page to it. The order of the Create calls is thus the order in the stack: tsWelcome has
// index 0, tsSyntax 1 and tsLoading 7. The first page added to an empty stack becomes its current
// page. The calls also set the control members that the loading code reads, so a load cannot run
// before this method has finished.
void TfqvQBMetadataContainerLoad::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcPages = new QStackedWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    // The stretch factor gives spare height to the pages, while the button panel keeps its
    // preferred height.
    layout->addWidget(pcPages, 1);
    layout->addWidget(CreateBottomPanel());
    tsWelcome = CreateWelcomePage();
    tsSyntax = CreateSyntaxPage();
    tsMetadata = CreateConnectionTypePage();
    tsMetadataOpts = CreateConnectionOptionsPage();
    tsLoadOpts = CreateDatabasesPage();
    tsFilter = CreateFilterPage();
    tsSaveToFile = CreateSaveToFilePage();
    tsLoading = CreateLoadingPage();
}

// Sets the buttons up for the first page: Back is disabled, since nothing comes before it, and
// Load is hidden. Next and Load both lead to bNextClick, so a change to that slot affects both
// buttons.
QWidget* TfqvQBMetadataContainerLoad::CreateBottomPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pBottom"));
    auto* layout = new QHBoxLayout(panel);
    layout->addStretch(1);
    bPrev = new TqvDialogButton(QStringLiteral("bPrev"), QStringLiteral("< &Back"), panel);
    bPrev->setEnabled(false);
    bNext = new TqvDialogButton(QStringLiteral("bNext"), QStringLiteral("&Next >"), panel);
    // The default button answers Enter. In a dialog, a push button takes over that role while it
    // has the focus, unless its auto-default is off; the Test Connection and Browse buttons switch
    // it off for this reason.
    bNext->setDefault(true);
    bLoad = new TqvDialogButton(QStringLiteral("bLoad"), QStringLiteral("&Load"), panel);
    bLoad->setVisible(false);
    bClose = new TqvDialogButton(QStringLiteral("bClose"), QStringLiteral("&Close"), panel);
    // This list sets the order from left to right, after the stretch that pushes the buttons to
    // the right edge. The tab order comes from the order of creation above, which is the same;
    // keep the two in step.
    for (QPushButton* button :
         {static_cast<QPushButton*>(bPrev), static_cast<QPushButton*>(bNext),
          static_cast<QPushButton*>(bLoad), static_cast<QPushButton*>(bClose)})
        layout->addWidget(button);
    connect(bPrev, &QPushButton::clicked, this, &TfqvQBMetadataContainerLoad::bPrevClick);
    connect(bNext, &QPushButton::clicked, this, &TfqvQBMetadataContainerLoad::bNextClick);
    connect(bLoad, &QPushButton::clicked, this, &TfqvQBMetadataContainerLoad::bNextClick);
    connect(bClose, &QPushButton::clicked, this, &TfqvQBMetadataContainerLoad::reject);
    return panel;
}

// Builds the frame that the Create methods fill. The title must be added before the body, because
// WizardPageBody finds the body by its index. The page's own layout has no margins, which lets the
// white title reach both edges, and the body brings its margins itself.
TqvTabSheet* TfqvQBMetadataContainerLoad::NewPage(const QString& AName, const QString& ATitle) {
    auto* page = new TqvTabSheet(AName, ATitle, pcPages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NewPageTitle(page, ATitle));
    auto* body = new QVBoxLayout();
    body->setContentsMargins(kTitleBorder, kTitleBorder, kTitleBorder, kTitleBorder);
    // The body takes the height the title leaves, which gives the stretches inside the pages
    // something to share out.
    layout->addLayout(body, 1);
    pcPages->addWidget(page);
    return page;
}

// Splits the body into the picture with its fixed 130 pixels and a column of texts that takes the
// remaining width. The stretch at the end of the column keeps the text and the check box together
// at the top.
TqvTabSheet* TfqvQBMetadataContainerLoad::CreateWelcomePage() {
    TqvTabSheet* page = NewPage(QStringLiteral("tsWelcome"),
                                QStringLiteral("Welcome to the Quorvane Load Metadata Wizard"));
    auto* row = new QHBoxLayout();
    WizardPageBody(page)->addLayout(row, 1);
    row->addWidget(NewWelcomePicture(page));
    auto* texts = new QVBoxLayout();
    row->addLayout(texts, 1);
    AddWizardPageText(
        page, texts, QStringLiteral("lWelcome"),
        QStringLiteral("This wizard will guide you through the metadata loading process.\n\n"
                       "Please check the \"Clear Metadata Container before loading\" "
                       "checkbox if you don't want to save previous content of Metadata "
                       "Container.\n\n") +
            kClickNext);
    // RunLoading reads this box once, before the first database is loaded. When it is not checked,
    // the loaded objects are added to what the edited container already holds.
    cbClearBeforeLoading =
        new TqvDialogCheckBox(QStringLiteral("cbClearBeforeLoading"),
                              QStringLiteral("Clear Metadata Container before Loading"), page);
    texts->addWidget(cbClearBeforeLoading);
    texts->addStretch(1);
    return page;
}

// Puts an explanation, a prompt and a combo box into the body, in this order; the caller appends
// what follows. The list is returned empty.
QComboBox* TfqvQBMetadataContainerLoad::AddProviderList(TqvTabSheet* APage, const TPageText& AInfo,
                                                        const TPageText& APrompt,
                                                        const QString& AListName) {
    QVBoxLayout* body = WizardPageBody(APage);
    AddWizardPageText(APage, body, AInfo.Name, AInfo.Text);
    AddWizardPageText(APage, body, APrompt.Name, APrompt.Text);
    auto* list = new QComboBox(APage);
    list->setObjectName(AListName);
    body->addWidget(list);
    // Connected while the list is still empty. The first item added to an empty combo box becomes
    // current and emits this signal, so the slot may be called while a list is being filled,
    // unless the filling code blocks signals. The syntax and the connection type list share the
    // slot.
    connect(list, &QComboBox::currentIndexChanged, this,
            &TfqvQBMetadataContainerLoad::cbSelectSyntaxOrConnectionChange);
    return list;
}

TqvTabSheet* TfqvQBMetadataContainerLoad::CreateSyntaxPage() {
    TqvTabSheet* page = NewPage(QStringLiteral("tsSyntax"), QStringLiteral("SQL Syntax Provider"));
    cbSelectSyntax = AddProviderList(
        page,
        {QStringLiteral("lSyntaxInfo"),
         QStringLiteral("This step allows you to specify database server from which you want to "
                        "load metadata.")},
        {QStringLiteral("lSelectSyntax"), QStringLiteral("Select SQL Syntax Provider:")},
        QStringLiteral("cbSelectSyntax"));
    cbSelectSyntax->setFixedWidth(kSyntaxListWidth);
    // This is the layout AddProviderList has already put three controls into, so additions go
    // below the list. The stretch then moves the closing text down to the bottom of the page.
    QVBoxLayout* body = WizardPageBody(page);
    body->addStretch(1);
    AddWizardPageText(page, body, QStringLiteral("lSyntaxNext"), kClickNext);
    return page;
}

TqvTabSheet* TfqvQBMetadataContainerLoad::CreateConnectionTypePage() {
    TqvTabSheet* page =
        NewPage(QStringLiteral("tsMetadata"), QStringLiteral("Database Connection Type"));
    cbSelectConnectionType = AddProviderList(
        page,
        {QStringLiteral("lConnectionInfo"),
         QStringLiteral("This step allows you to select the way you want to connect to your "
                        "database server.")},
        {QStringLiteral("lSelectConnectionType"), QStringLiteral("Select Connection Type:")},
        QStringLiteral("cbSelectConnectionType"));
    // The note is added before the stretch and so stays right under the list, while the closing
    // text goes to the bottom. The list has no fixed width here, unlike the one for the syntax.
    QVBoxLayout* body = WizardPageBody(page);
    AddWizardPageText(
        page, body, QStringLiteral("lbNoteVCL"),
        QStringLiteral("Note: If you can not find your connectivity package in this list, please "
                       "set right metatdata and syntax providers for the TqvQueryBuilder "
                       "component, then setup and open database connection using your database "
                       "access component in design-time.\nAfter that you may run this wizard "
                       "again by right-clicking the TqvQueryBuilder component and selecting "
                       "\"Preload Metadata Container\" menu item."));
    body->addStretch(1);
    AddWizardPageText(page, body, QStringLiteral("lConnectionNext"), kClickNext);
    return page;
}

TqvTabSheet* TfqvQBMetadataContainerLoad::CreateConnectionOptionsPage() {
    TqvTabSheet* page =
        NewPage(QStringLiteral("tsMetadataOpts"), QStringLiteral("Database Connection Options"));
    QVBoxLayout* body = WizardPageBody(page);
    AddWizardPageText(page, body, QStringLiteral("lOptionsInfo"),
                      QStringLiteral("This step allows you to setup choosen type of database "
                                     "connection.."));
    // Only an empty frame: it gets a layout with margins of 8 pixels but no controls. Code that
    // fills it has to use this layout, because Qt refuses a second one while a widget still has
    // its first. The frame takes the spare height of the page, and the test button stays below it.
    pnlMetadataOpts = new QWidget(page);
    pnlMetadataOpts->setObjectName(QStringLiteral("pnlMetadataOpts"));
    auto* frameLayout = new QVBoxLayout(pnlMetadataOpts);
    frameLayout->setContentsMargins(kConnectionOptionsBorder, kConnectionOptionsBorder,
                                    kConnectionOptionsBorder, kConnectionOptionsBorder);
    body->addWidget(pnlMetadataOpts, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* test = new TqvDialogButton(QStringLiteral("bConnectionTest"),
                                     QStringLiteral("Test Connection"), page);
    test->setMinimumWidth(kConnectionTestWidth);
    test->setAutoDefault(false);
    buttons->addWidget(test);
    body->addLayout(buttons);
    connect(test, &QPushButton::clicked, this, &TfqvQBMetadataContainerLoad::bConnectionTestClick);
    return page;
}

TqvTabSheet* TfqvQBMetadataContainerLoad::CreateDatabasesPage() {
    TqvTabSheet* page = NewPage(QStringLiteral("tsLoadOpts"), QStringLiteral("Databases"));
    QVBoxLayout* body = WizardPageBody(page);
    AddWizardPageText(page, body, QStringLiteral("lSelectDatabases"),
                      QStringLiteral("Select Databases from which you want to load Metadata "
                                     "Information:"));
    // Left empty here. RunLoading expects each item to have a check state and, under Qt::UserRole,
    // the index of its database in fDatabases. An item never given a check state counts as
    // unchecked and is passed over; a checked one without an index would read as 0 and stand for
    // the first database.
    lDatabases = new QListWidget(page);
    lDatabases->setObjectName(QStringLiteral("lDatabases"));
    body->addWidget(lDatabases, 1);
    AddWizardPageText(page, body, QStringLiteral("lDatabasesNext"), kClickNext);
    return page;
}

// Two columns share the upper part: the item list with its buttons at a fixed width, and the group
// from CreateFilterItemGroup, which takes the rest. The system objects box lies below both.
TqvTabSheet* TfqvQBMetadataContainerLoad::CreateFilterPage() {
    TqvTabSheet* page =
        NewPage(QStringLiteral("tsFilter"), QStringLiteral("Additional Metadata Filtration"));
    QVBoxLayout* body = WizardPageBody(page);
    AddWizardPageText(
        page, body, QStringLiteral("lFilterInfo"),
        QStringLiteral("This step allows you to specify additional filter conditions to "
                       "exclude some of database objects.\nPress Plus button to add new "
                       "filter condition."));
    auto* row = new QHBoxLayout();
    body->addLayout(row, 1);
    auto* listColumn = new QVBoxLayout();
    row->addLayout(listColumn);
    lbFilterItems = new QListWidget(page);
    lbFilterItems->setObjectName(QStringLiteral("lbFilterItems"));
    lbFilterItems->setFixedWidth(kFilterListWidth);
    listColumn->addWidget(lbFilterItems, 1);
    // The actions must exist before the tool buttons that show them. They are children of the
    // dialog, whereas the buttons are children of the page.
    aAddNewItem = new TqvDialogAction(QStringLiteral("aAddNewItem"), QStringLiteral("+"), this);
    aRemoveItem = new TqvDialogAction(QStringLiteral("aRemoveItem"), QStringLiteral("-"), this);
    aClear = new TqvDialogAction(QStringLiteral("aClear"), QStringLiteral("Clear"), this);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(NewActionButton(page, QStringLiteral("sbAddNewItem"), aAddNewItem));
    buttons->addWidget(NewActionButton(page, QStringLiteral("sbRemoveItem"), aRemoveItem));
    buttons->addStretch(1);
    buttons->addWidget(NewActionButton(page, QStringLiteral("sbClear"), aClear));
    listColumn->addLayout(buttons);
    row->addWidget(CreateFilterItemGroup(page), 1);
    cbDontLoadSystemObjects =
        new TqvDialogCheckBox(QStringLiteral("cbDontLoadSystemObjects"),
                              QStringLiteral("Do not load System metadata objects"), page);
    // Works apart from the filter items above: LoadDatabase reads this box itself and deletes
    // system objects from the working container once the lists are loaded.
    cbDontLoadSystemObjects->setChecked(true);
    body->addWidget(cbDontLoadSystemObjects);
    // Two signals lead to one slot. currentRowChanged reports moves by keyboard or by code, and
    // itemClicked also reports a click on the row that is already current. A click on a different
    // row emits both, so the slot has to give the same result when it runs twice.
    connect(lbFilterItems, &QListWidget::itemClicked, this,
            &TfqvQBMetadataContainerLoad::lbFilterItemsClick);
    connect(lbFilterItems, &QListWidget::currentRowChanged, this,
            &TfqvQBMetadataContainerLoad::lbFilterItemsClick);
    connect(aAddNewItem, &QAction::triggered, this,
            &TfqvQBMetadataContainerLoad::aAddNewItemExecute);
    connect(aRemoveItem, &QAction::triggered, this,
            &TfqvQBMetadataContainerLoad::aRemoveItemExecute);
    connect(aClear, &QAction::triggered, this, &TfqvQBMetadataContainerLoad::aClearExecute);
    return page;
}

// The grid has two columns: radio buttons and check boxes stand in pairs, while labels, edits and
// hints span both. Rows 0 to 8 are in use, and the empty row 9 has the only stretch, so spare
// height gathers below the controls. A row added at the end has to move that stretch down.
QGroupBox* TfqvQBMetadataContainerLoad::CreateFilterItemGroup(QWidget* AParent) {
    gbFilterItemOptions = new QGroupBox(QStringLiteral("Metadata Filter Item"), AParent);
    gbFilterItemOptions->setObjectName(QStringLiteral("gbFilterItemOptions"));
    QGroupBox* group = gbFilterItemOptions;
    auto* layout = new QGridLayout(group);
    rbFilterInclude = new TqvDialogRadioButton(QStringLiteral("rbFilterInclude"),
                                               QStringLiteral("&Include range"), group);
    rbFilterExclude = new TqvDialogRadioButton(QStringLiteral("rbFilterExclude"),
                                               QStringLiteral("&Exclude range"), group);
    layout->addWidget(rbFilterInclude, 0, 0);
    layout->addWidget(rbFilterExclude, 0, 1);
    auto* schemaLabel = new TqvDialogLabel(QStringLiteral("lFilterSchemaName"),
                                           QStringLiteral("Filter by &Schema name:"), group);
    edFilterSchemaName = new QLineEdit(group);
    edFilterSchemaName->setObjectName(QStringLiteral("edFilterSchemaName"));
    schemaLabel->setBuddy(edFilterSchemaName);
    auto* objectLabel = new TqvDialogLabel(QStringLiteral("lFilterObjectName"),
                                           QStringLiteral("Filter by &Object name:"), group);
    edFilterObjectName = new QLineEdit(group);
    edFilterObjectName->setObjectName(QStringLiteral("edFilterObjectName"));
    // Ties the label's mnemonic to the edit, which has none of its own: Alt+O moves the focus into
    // it.
    objectLabel->setBuddy(edFilterObjectName);
    layout->addWidget(schemaLabel, 1, 0, 1, 2);
    layout->addWidget(edFilterSchemaName, 2, 0, 1, 2);
    layout->addWidget(objectLabel, 3, 0, 1, 2);
    layout->addWidget(edFilterObjectName, 4, 0, 1, 2);
    auto* hints = new QVBoxLayout();
    hints->setSpacing(0);
    hints->addWidget(
        new TqvDialogLabel(QStringLiteral("lFilterHintUnderscore"),
                           QStringLiteral("Use \"_\" to represent any single character;"), group));
    hints->addWidget(new TqvDialogLabel(
        QStringLiteral("lFilterHintPercent"),
        QStringLiteral("Use \"%\" to represent any series of characters"), group));
    layout->addLayout(hints, 5, 0, 1, 2);
    layout->addWidget(new TqvDialogLabel(QStringLiteral("lApplyFor"),
                                         QStringLiteral("Apply this filter item to:"), group),
                      6, 0, 1, 2);
    cbFilterTables =
        new TqvDialogCheckBox(QStringLiteral("cbFilterTables"), QStringLiteral("&Tables"), group);
    cbFilterViews =
        new TqvDialogCheckBox(QStringLiteral("cbFilterViews"), QStringLiteral("&Views"), group);
    cbFilterProcedures = new TqvDialogCheckBox(QStringLiteral("cbFilterProcedures"),
                                               QStringLiteral("&Procedures"), group);
    cbFilterSynonyms = new TqvDialogCheckBox(QStringLiteral("cbFilterSynonyms"),
                                             QStringLiteral("&Synonyms"), group);
    layout->addWidget(cbFilterTables, 7, 0);
    layout->addWidget(cbFilterViews, 7, 1);
    layout->addWidget(cbFilterProcedures, 8, 0);
    layout->addWidget(cbFilterSynonyms, 8, 1);
    layout->setRowStretch(9, 1);
    // Connected last, so that nothing is stored while the group is being built. These signals also
    // come from changes made by code, so StoreFilterItem runs when another method sets the
    // controls to new values. Switching between the radio buttons unchecks one and checks the
    // other, which gives two calls for one click.
    for (QRadioButton* radio :
         {static_cast<QRadioButton*>(rbFilterInclude), static_cast<QRadioButton*>(rbFilterExclude)})
        connect(radio, &QRadioButton::toggled, this, &TfqvQBMetadataContainerLoad::StoreFilterItem);
    for (QLineEdit* edit : {edFilterSchemaName, edFilterObjectName})
        connect(edit, &QLineEdit::textChanged, this, &TfqvQBMetadataContainerLoad::StoreFilterItem);
    // FilterKindBoxes reads the four members, so this loop has to stay below their creation.
    for (QCheckBox* check : FilterKindBoxes())
        connect(check, &QCheckBox::toggled, this, &TfqvQBMetadataContainerLoad::StoreFilterItem);
    return group;
}

TqvTabSheet* TfqvQBMetadataContainerLoad::CreateSaveToFilePage() {
    TqvTabSheet* page =
        NewPage(QStringLiteral("tsSaveToFile"), QStringLiteral("Saving Metadata to XML File"));
    QVBoxLayout* body = WizardPageBody(page);
    AddWizardPageText(page, body, QStringLiteral("lSaveInfo"),
                      QStringLiteral("This step allows you to specify file name to store loaded "
                                     "metadata information."));
    AddWizardPageText(page, body, QStringLiteral("lFileName"), QStringLiteral("Enter file name:"));
    auto* row = new QHBoxLayout();
    eXMLFileName = new QLineEdit(page);
    eXMLFileName->setObjectName(QStringLiteral("eXMLFileName"));
    row->addWidget(eXMLFileName, 1);
    auto* browse =
        new TqvDialogButton(QStringLiteral("bBrowse"), QStringLiteral("Browse..."), page);
    browse->setAutoDefault(false);
    row->addWidget(browse);
    body->addLayout(row);
    body->addStretch(1);
    // The text sends the user to Load, which the bottom panel hides at first, so that button has
    // to be visible whenever this page is shown.
    AddWizardPageText(
        page, body, QStringLiteral("lSaveNext"),
        QStringLiteral("Click Load to start metadata loading process or Cancel to quit the "
                       "wizard."));
    connect(browse, &QPushButton::clicked, this, &TfqvQBMetadataContainerLoad::bBrowseClick);
    return page;
}

TqvTabSheet* TfqvQBMetadataContainerLoad::CreateLoadingPage() {
    TqvTabSheet* page =
        NewPage(QStringLiteral("tsLoading"), QStringLiteral("Loading Metadata Process"));
    QVBoxLayout* body = WizardPageBody(page);
    AddWizardPageText(page, body, QStringLiteral("lLoadingInfo"),
                      QStringLiteral("Please wait while Quorvane loads Metadata Information..."));
    mLog = new QPlainTextEdit(page);
    mLog->setObjectName(QStringLiteral("mLog"));
    // Stops typing by the user only; AddLogLine and AppendToLastLogLine can still write into the
    // log.
    mLog->setReadOnly(true);
    body->addWidget(mLog, 1);
    return page;
}

// Lets a loop treat the boxes alike, in the order of the grid. The pointers are usable only after
// CreateFilterItemGroup. A further kind of object has to be listed here too, or its box would not
// be connected to StoreFilterItem.
QList<QCheckBox*> TfqvQBMetadataContainerLoad::FilterKindBoxes() const {
    return {cbFilterTables, cbFilterViews, cbFilterProcedures, cbFilterSynonyms};
}
