// The add-object dialog's controls, texts and options; its lists are filled in
// add_object_form_lists.cpp.

#include "widgets/dialogs/add_object_form.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/qualified_name.h"
#include "widgets/base/image_list.h"
#include "widgets/dialogs/window_placement.h"
#include "widgets/options/add_object_options.h"
#include "widgets/query_builder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr TqvAstMessage kqvQBName{"qvQBName", "Name"};
constexpr TqvAstMessage kqvQBDescription{"qvQBDescription", "Description"};
constexpr int kNameColumnWidth = 200;
constexpr int kCombinedMargin = 8;
constexpr int kComboLeft = 163;

// The segments before Caption repeat the object names that CreateControls and its helpers give the
// controls, so a renamed control needs its path changed here as well.
const QStringList kAddObjectFormTexts = {
    QStringLiteral("Caption"),
    QStringLiteral("pcObjects.tsTables.Caption"),
    QStringLiteral("pcObjects.tsViews.Caption"),
    QStringLiteral("pcObjects.tsProcedures.Caption"),
    QStringLiteral("pcObjects.tsSynonyms.Caption"),
    QStringLiteral("pTop.lInstruction.Caption"),
    QStringLiteral("pTop.lFilterBySchema.Caption"),
    QStringLiteral("pBottom.bAdd.Caption"),
    QStringLiteral("pBottom.bClose.Caption"),
};

// What the options say of each tab, in tab order.
struct TAddObjectTabOptions {
    // Pointers to the option getters rather than their values, so each use reads the options as
    // they are at that moment.
    int (TqvAddObjectFormOptions::*ImageIndex)() const;
    bool (TqvAddObjectFormOptions::*Visible)() const;
};
// Indexed by TTabKind, so the rows must keep the enum's order: row 2, for instance, must be the
// one for kProcedures. A new tab kind needs a row here before anything asks for its icon or
// visibility.
constexpr TAddObjectTabOptions kAddObjectTabOptions[] = {
    {&TqvAddObjectFormOptions::ImageIndexTables, &TqvAddObjectFormOptions::TablesVisible},
    {&TqvAddObjectFormOptions::ImageIndexViews, &TqvAddObjectFormOptions::ViewsVisible},
    {&TqvAddObjectFormOptions::ImageIndexProcs, &TqvAddObjectFormOptions::ProceduresVisible},
    {&TqvAddObjectFormOptions::ImageIndexSynonyms, &TqvAddObjectFormOptions::SynonymsVisible},
};

} // namespace

// AOwner is the Qt parent and is also dereferenced for its options, so it must not be null. The
// options pointer is kept on its own because the destructor still needs it when the owner is
// already going away.
TqvAddObjectForm::TqvAddObjectForm(TqvQueryBuilder* AOwner,
                                   TqvMetadataContainer* AMetadataContainer)
    : TqvLocalizedDialog(AOwner)
    , fQueryBuilder(AOwner)
    , fOptions(AOwner->AddObjectFormOptions())
    , fMetadataContainer(AMetadataContainer) {
    setWindowTitle(QStringLiteral("Add new object"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The controls have to exist before the next steps: localizing writes the header labels of the
    // four lists, and ApplyOptions works on the tabs and their pages.
    CreateControls();
    StartLocalizing(kAddObjectFormTexts, TNotifyEvent(this, &TqvAddObjectForm::LocalizerLocalize));
    fOptions->OnUpdated().AddHandler(TNotifyEvent(this, &TqvAddObjectForm::NotifyOptionsChanged));
    ApplyOptions();
    pcObjects->setCurrentIndex(0);
}

TqvAddObjectForm::~TqvAddObjectForm() {
    // The options outlive the dialog, so a handler left behind would call into a destroyed object.
    // The event is built from the same object and method as in the constructor, and the two places
    // must stay alike.
    fOptions->OnUpdated().RemoveHandler(
        TNotifyEvent(this, &TqvAddObjectForm::NotifyOptionsChanged));
}

void TqvAddObjectForm::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CreateTopPanel());
    pcObjects = new QTabWidget(this);
    pcObjects->setObjectName(QStringLiteral("pcObjects"));
    CreateTab(kTables, QStringLiteral("tsTables"), QStringLiteral("lTables"),
              QStringLiteral("Tables"));
    CreateTab(kViews, QStringLiteral("tsViews"), QStringLiteral("lViews"), QStringLiteral("Views"));
    CreateTab(kProcedures, QStringLiteral("tsProcedures"), QStringLiteral("lProcedures"),
              QStringLiteral("Procedures"));
    CreateTab(kSynonyms, QStringLiteral("tsSynonyms"), QStringLiteral("lSynonyms"),
              QStringLiteral("Synonyms"));
    // Connected only after the tabs are in, because adding the first tab makes it current and
    // emits this signal, while UpdateAddButton uses bAdd, which CreateBottomPanel creates further
    // down.
    connect(pcObjects, &QTabWidget::currentChanged, this, &TqvAddObjectForm::UpdateAddButton);
    layout->addWidget(pcObjects, 1);
    layout->addWidget(CreateBottomPanel());
}

QWidget* TqvAddObjectForm::CreateTopPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pTop"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kCombinedMargin, kCombinedMargin, kCombinedMargin, 0);
    auto* instruction = new TqvDialogLabel(
        QStringLiteral("lInstruction"),
        QStringLiteral("Select an object and press the \"Add Object\" button to add new object "
                       "to the query"),
        panel);
    instruction->setWordWrap(true);
    layout->addWidget(instruction);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new TqvDialogLabel(QStringLiteral("lFilterBySchema"),
                                           QStringLiteral("Filter objects by Schema name:"), panel);
    // 163 - 8 = 155 pixels after the panel's left margin, which puts the combo at 163 or a little
    // beyond, with the layout's spacing added. A longer translated label pushes it further right.
    filterLabel->setMinimumWidth(kComboLeft - kCombinedMargin);
    filterRow->addWidget(filterLabel);
    cbSchemas = new QComboBox(panel);
    cbSchemas->setObjectName(QStringLiteral("cbSchemas"));
    // A choice made by the user refills the lists through this signal. FillSchemas blocks it while
    // it rebuilds the combo, so code that calls FillSchemas has to call FillLists itself.
    connect(cbSchemas, &QComboBox::currentIndexChanged, this, &TqvAddObjectForm::FillLists);
    filterRow->addWidget(cbSchemas, 1);
    layout->addLayout(filterRow);
    return panel;
}

QWidget* TqvAddObjectForm::CreateBottomPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pBottom"));
    auto* layout = new QHBoxLayout(panel);
    bAdd = new TqvDialogButton(QStringLiteral("bAdd"), QStringLiteral("&Add Object"), panel);
    // Nothing is selected yet; from here on UpdateAddButton decides whether the button is enabled.
    bAdd->setEnabled(false);
    // A QDialog makes a focused auto-default button its default one. Turning that off keeps the
    // Enter key with Close even while Add has the focus.
    bAdd->setAutoDefault(false);
    connect(bAdd, &QPushButton::clicked, this, &TqvAddObjectForm::AddClick);
    bClose = new TqvDialogButton(QStringLiteral("bClose"), QStringLiteral("Close"), panel);
    bClose->setDefault(true);
    // Close is the button that ends the dialog. AddClick leaves it open, so several objects can be
    // added during one showing.
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(bAdd);
    layout->addStretch(1);
    layout->addWidget(bClose);
    return panel;
}

// Builds the page and list of one tab and records them in fTabs, which keeps them reachable while
// the tab is hidden. The page has no parent until addTab takes it, and addTab appends, so the
// calls must follow the order of TTabKind.
void TqvAddObjectForm::CreateTab(int ATab, const QString& ASheetName, const QString& AListName,
                                 const QString& ACaption) {
    TTab& tab = fTabs[ATab];
    tab.Sheet = new TqvTabSheet(ASheetName, ACaption);
    auto* layout = new QVBoxLayout(tab.Sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    tab.List = new QTreeWidget(tab.Sheet);
    tab.List->setObjectName(AListName);
    tab.List->setColumnCount(2);
    tab.List->setRootIsDecorated(false);
    tab.List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tab.List->setColumnWidth(0, kNameColumnWidth);
    tab.List->header()->setStretchLastSection(true);
    // Tables and views can be added several at a time, procedures and synonyms one at a time.
    // AddClick goes through the selected rows in either case.
    const bool multiSelect = ATab == kTables || ATab == kViews;
    tab.List->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    connect(tab.List, &QTreeWidget::itemSelectionChanged, this, &TqvAddObjectForm::UpdateAddButton);
    connect(tab.List, &QTreeWidget::itemDoubleClicked, this, &TqvAddObjectForm::ListDoubleClicked);
    layout->addWidget(tab.List);
    pcObjects->addTab(tab.Sheet, ACaption);
}

// Goes through fTabs and not through the tab widget, so the lists of hidden tabs get their new
// header texts too.
void TqvAddObjectForm::LocalizerLocalize(TqvObject*) {
    const QStringList captions = {qvAstMessage(kqvQBName), qvAstMessage(kqvQBDescription)};
    for (const TTab& tab : fTabs)
        tab.List->setHeaderLabels(captions);
}

// ---- options ----

void TqvAddObjectForm::NotifyOptionsChanged(TqvObject*) {
    ApplyOptions();
}

// Runs at construction, at each showing and whenever the options report a change. Constraints, tab
// visibility and icons are applied each time, the size and position only until the first showing
// has set fSized.
void TqvAddObjectForm::ApplyOptions() {
    const TqvAddObjectFormOptions* options = fOptions;
    options->Constraints()->ApplyTo(this);
    if (!fSized) {
        resize(options->Width(), options->Height());
        qvPlaceWindow(this, options->Position());
    }
    for (int tab = 0; tab < kTabCount; ++tab)
        ApplyTab(tab);
}

// Brings one tab in line with the options: takes it out, puts it back, or just refreshes its
// icons. It can be repeated freely, since a tab that is already in the wanted state is neither
// removed nor inserted again.
void TqvAddObjectForm::ApplyTab(int ATab) {
    const TTab& tab = fTabs[ATab];
    const int index = pcObjects->indexOf(tab.Sheet);
    if (!TabVisible(ATab)) {
        // removeTab does not delete the page, so the sheet and its list stay valid in fTabs and
        // can be inserted again later.
        if (index >= 0)
            pcObjects->removeTab(index);
        return;
    }
    if (index < 0) {
        // Back at its place among the tabs that are shown.
        int position = 0;
        // Counts the earlier tabs that are shown now. With tables shown and views hidden,
        // procedures come back at position 1, although their kind is 2.
        for (int before = 0; before < ATab; ++before)
            position += pcObjects->indexOf(fTabs[before].Sheet) >= 0 ? 1 : 0;
        pcObjects->insertTab(position, tab.Sheet, tab.Sheet->Caption());
    }
    const TqvImageList* images = fOptions->ImageListSmall();
    // Without an image list the icon is empty, which also clears an icon set earlier.
    const QIcon icon = images ? QIcon(images->Image(TabImageIndex(ATab))) : QIcon();
    pcObjects->setTabIcon(pcObjects->indexOf(tab.Sheet), icon);
    // FillList gives rows their icon only when it creates them, so rows already in the list are
    // updated here.
    for (int row = 0; row < tab.List->topLevelItemCount(); ++row)
        tab.List->topLevelItem(row)->setIcon(0, icon);
}

int TqvAddObjectForm::TabImageIndex(int ATab) const {
    return (fOptions->*kAddObjectTabOptions[ATab].ImageIndex)();
}

bool TqvAddObjectForm::TabVisible(int ATab) const {
    return (fOptions->*kAddObjectTabOptions[ATab].Visible)();
}

// ---- showing ----

int TqvAddObjectForm::exec() {
    // The combo comes first because FillLists filters by its current item.
    FillSchemas();
    FillLists();
    ApplyOptions();
    // Set after ApplyOptions, so that the first showing still takes the size and position from the
    // options.
    fSized = true;
    return TqvLocalizedDialog::exec();
}

// May be called while the dialog is already open: the contents are then refreshed and the window
// is brought to the front.
void TqvAddObjectForm::ShowMy() {
    ApplyOptions();
    FillSchemas();
    FillLists();
    fSized = true;
    show();
    raise();
    activateWindow();
}

void TqvAddObjectForm::hideEvent(QHideEvent* AEvent) {
    TqvLocalizedDialog::hideEvent(AEvent);
    // A spontaneous hide comes from the window system, for example on minimizing, and is not the
    // end of the showing, so no size is stored.
    if (AEvent->spontaneous())
        return;
    TqvAddObjectFormOptions* options = fOptions;
    // The two writes are bracketed as one update. If the options then notify this dialog,
    // ApplyOptions finds fSized set after exec or ShowMy and leaves the size alone.
    options->BeginUpdate();
    options->SetWidth(width());
    options->SetHeight(height());
    options->EndUpdate();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_add_object_form.cpp"
