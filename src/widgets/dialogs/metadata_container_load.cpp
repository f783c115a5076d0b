// The load-metadata wizard: its working copies, the page list and the navigation, and
// the pages before the filter. The filter page is in metadata_container_load_filter.cpp,
// the load itself in metadata_container_load_run.cpp.

#include "widgets/dialogs/metadata_container_load.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_filter.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/metadata_providers_list.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "platform/runtime/component_stream.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_service.h"
#include "widgets/trees/tree_messages.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>

namespace {

// The preferred size and the lower limit of the dialog. The constructor raises both when the
// layout needs more room.
constexpr int kWizardWidth = 527;
constexpr int kWizardHeight = 395;
constexpr int kWizardMinWidth = 428;
constexpr int kWizardMinHeight = 330;

const QString kWizardXMLFilter = QStringLiteral("XML Files (*.xml);;All Files (*)");

// Handed to StartLocalizing once CreateControls has run and before the dialog is measured, so that
// the size is worked out from the localized texts.
const QStringList kWizardTexts = {
    QStringLiteral("Caption"),
    QStringLiteral("pBottom.bPrev.Caption"),
    QStringLiteral("pBottom.bNext.Caption"),
    QStringLiteral("pBottom.bLoad.Caption"),
    QStringLiteral("pBottom.bClose.Caption"),
    QStringLiteral("pcPages.tsWelcome.lTitleWelcome.Caption"),
    QStringLiteral("pcPages.tsWelcome.lWelcome.Caption"),
    QStringLiteral("pcPages.tsWelcome.cbClearBeforeLoading.Caption"),
    QStringLiteral("pcPages.tsSyntax.lTitleSyntax.Caption"),
    QStringLiteral("pcPages.tsSyntax.lSyntaxInfo.Caption"),
    QStringLiteral("pcPages.tsSyntax.lSelectSyntax.Caption"),
    QStringLiteral("pcPages.tsSyntax.lSyntaxNext.Caption"),
    QStringLiteral("pcPages.tsMetadata.lTitleMetadata.Caption"),
    QStringLiteral("pcPages.tsMetadata.lConnectionInfo.Caption"),
    QStringLiteral("pcPages.tsMetadata.lSelectConnectionType.Caption"),
    QStringLiteral("pcPages.tsMetadata.lbNoteVCL.Caption"),
    QStringLiteral("pcPages.tsMetadata.lConnectionNext.Caption"),
    QStringLiteral("pcPages.tsMetadataOpts.lTitleMetadataOpts.Caption"),
    QStringLiteral("pcPages.tsMetadataOpts.lOptionsInfo.Caption"),
    QStringLiteral("pcPages.tsMetadataOpts.bConnectionTest.Caption"),
    QStringLiteral("pcPages.tsLoadOpts.lTitleLoadOpts.Caption"),
    QStringLiteral("pcPages.tsLoadOpts.lSelectDatabases.Caption"),
    QStringLiteral("pcPages.tsLoadOpts.lDatabasesNext.Caption"),
    QStringLiteral("pcPages.tsFilter.lTitleFilter.Caption"),
    QStringLiteral("pcPages.tsFilter.lFilterInfo.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.title"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.rbFilterInclude.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.rbFilterExclude.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.lFilterSchemaName.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.lFilterObjectName.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.lFilterHintUnderscore.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.lFilterHintPercent.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.lApplyFor.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.cbFilterTables.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.cbFilterViews.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.cbFilterProcedures.Caption"),
    QStringLiteral("pcPages.tsFilter.gbFilterItemOptions.cbFilterSynonyms.Caption"),
    QStringLiteral("pcPages.tsFilter.cbDontLoadSystemObjects.Caption"),
    QStringLiteral("aClear.Caption"),
    QStringLiteral("pcPages.tsSaveToFile.lTitleSaveToFile.Caption"),
    QStringLiteral("pcPages.tsSaveToFile.lSaveInfo.Caption"),
    QStringLiteral("pcPages.tsSaveToFile.lFileName.Caption"),
    QStringLiteral("pcPages.tsSaveToFile.bBrowse.Caption"),
    QStringLiteral("pcPages.tsSaveToFile.lSaveNext.Caption"),
    QStringLiteral("pcPages.tsLoading.lTitleLoading.Caption"),
    QStringLiteral("pcPages.tsLoading.lLoadingInfo.Caption"),
};

// Sorts provider instances by the text each is listed under, letter case ignored, and
// lists them in AList with the first selected. The list's change handler does not run.
template <typename TProvider, typename TText>
void FillProviderList(QComboBox* AList, std::vector<std::unique_ptr<TProvider>>& AInstances,
                      TText AText) {
    // The instances themselves are sorted, not just their texts, so that row i of the combo box is
    // AInstances[i]. The check methods of the pages index the vector with currentIndex() and
    // depend on this. Stable sorting keeps providers with equal texts in registry order.
    std::stable_sort(AInstances.begin(), AInstances.end(), [&](const auto& A, const auto& B) {
        return AText(*A).compare(AText(*B), Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker blocker(AList);
    AList->clear();
    for (const std::unique_ptr<TProvider>& instance : AInstances)
        AList->addItem(AText(*instance));
    // An empty list gets index -1, which the check methods turn into a request to select
    // something.
    AList->setCurrentIndex(AInstances.empty() ? -1 : 0);
}

// One new instance of every class of ARegistry.
template <typename TProvider>
std::vector<std::unique_ptr<TProvider>> CreateInstances(const TqvComponentClassList& ARegistry) {
    // The vector owns the instances. The static_cast is unchecked, so the registry passed in must
    // hold only classes derived from TProvider.
    std::vector<std::unique_ptr<TProvider>> instances;
    for (int i = 0; i < ARegistry.Count(); ++i)
        instances.emplace_back(
            static_cast<TProvider*>(qvCreateComponent(*ARegistry.GetItems(i), nullptr)));
    return instances;
}

// Tells whether AValue is one of the wizard's own instances, by address. A provider that came with
// the caller's context is not among them and so is never detached by the Free methods. Null gives
// false, as the vectors hold no null entries.
template <typename TProvider>
bool HoldsInstance(const std::vector<std::unique_ptr<TProvider>>& AInstances,
                   const TProvider* AValue) {
    return std::any_of(AInstances.begin(), AInstances.end(),
                       [AValue](const auto& AInstance) { return AInstance.get() == AValue; });
}

} // namespace

// Sets up the working copies, then the controls, then the page list, in that order: the later
// steps read the earlier ones. The pages added depend on what the caller's context already has,
// and the order of the AddPage calls is the order of navigation.
TfqvQBMetadataContainerLoad::TfqvQBMetadataContainerLoad(QWidget* AParent,
                                                         TqvMetadataContainer* AContainer,
                                                         bool AMustSaveToFile)
    : TqvLocalizedDialog(AParent)
    , fEditedMetadataContainer(AContainer)
    , fTemporarySQLContext(std::make_unique<TqvBaseSQLContext>())
    , fMetadataFilter(std::make_unique<TqvMetadataFilter>())
    , fMustSaveToFile(AMustSaveToFile) {
    QV_ASSERT_MSG(AContainer != nullptr, "The wizard needs a metadata container to fill");
    // The settings are copied into a context of the wizard's own, so choosing another syntax or
    // connection provider here does not replace the one set in the caller's context.
    fTemporarySQLContext->Assign(AContainer->SQLContext());
    fTemporaryMetadataContainer =
        std::make_unique<TqvMetadataContainer>(fTemporarySQLContext.get());
    fTemporaryMetadataContainer->Assign(AContainer);
    fTemporarySQLContext->SetMetadataContainer(fTemporaryMetadataContainer.get());
    // A second, separate container beside the working copy; it starts out without the caller's
    // objects.
    fLoadedMetadataContainer = std::make_unique<TqvMetadataContainer>(fTemporarySQLContext.get());
    fDatabases = std::make_unique<TSQLQualifiedNamesList>(fTemporarySQLContext.get());
    // The connection the user has chosen, as opposed to the one bound to the context. They start
    // out equal and differ after a new choice until BindUsedConnection runs. Null means that the
    // connection type page is needed.
    fUsedConnection = fTemporarySQLContext->MetadataProvider();
    setWindowTitle(QStringLiteral("Load Metadata Wizard"));
    CreateControls();
    StartLocalizing(kWizardTexts);
    // Never smaller than what the pages need in the current font and language, their
    // wrapped texts included.
    setMinimumSize(layout()->minimumSize().expandedTo(QSize(kWizardMinWidth, kWizardMinHeight)));
    const int width = std::max(minimumWidth(), kWizardWidth);
    // Wrapped texts grow taller as the dialog gets narrower, so the height is asked for at the
    // width chosen just above. With the minimum of 428 by 350 that width is 527, and the height
    // becomes 395 unless the wrapped texts need more.
    const int wrappedHeight =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : 0;
    resize(width, std::max({minimumHeight(), kWizardHeight, wrappedHeight}));

    AddPage(tsWelcome, &TfqvQBMetadataContainerLoad::ShowWelcomePage, nullptr, nullptr);
    // Syntax and connection type are asked for only when the context lacks them. Code that refers
    // to these pages later must therefore cope with their absence, as SetPageShown and
    // SetPageEnabled do.
    if (fTemporarySQLContext->SyntaxProvider() == nullptr)
        AddPage(tsSyntax, &TfqvQBMetadataContainerLoad::ShowSyntaxPage,
                &TfqvQBMetadataContainerLoad::CheckSyntaxPage, nullptr);
    if (fTemporarySQLContext->MetadataProvider() == nullptr)
        AddPage(tsMetadata, &TfqvQBMetadataContainerLoad::ShowConnectionTypePage,
                &TfqvQBMetadataContainerLoad::CheckConnectionTypePage, nullptr);
    AddPage(tsMetadataOpts, &TfqvQBMetadataContainerLoad::ShowConnectionOptionsPage,
            &TfqvQBMetadataContainerLoad::CheckConnectionOptionsPage,
            &TfqvQBMetadataContainerLoad::PrepareConnectionOptionsPage);
    // Without a syntax provider this page starts disabled; CheckSyntaxPage and
    // PrepareDatabasesPage decide again once more is known.
    AddPage(tsLoadOpts, &TfqvQBMetadataContainerLoad::ShowDatabasesPage,
            &TfqvQBMetadataContainerLoad::CheckDatabasesPage,
            &TfqvQBMetadataContainerLoad::PrepareDatabasesPage, SupportsDatabases());
    AddPage(tsFilter, &TfqvQBMetadataContainerLoad::ShowFilterPage, nullptr, nullptr);
    if (fMustSaveToFile)
        AddPage(tsSaveToFile, &TfqvQBMetadataContainerLoad::ShowSaveToFilePage,
                &TfqvQBMetadataContainerLoad::CheckSaveToFilePage, nullptr);
    // Must stay the last page: bNextClick offers Load in place of Next on the page just before the
    // end of the list.
    AddPage(tsLoading, &TfqvQBMetadataContainerLoad::ShowLoadingPage, nullptr, nullptr);
    // Needs the page list, since showing a page looks up the current entry of fPages.
    ShowWelcomePage();
    FillFilterList();
}

// Takes things down from the users to the used. The connection frame goes before the connection it
// edits, and the providers are detached from the context before their instances are destroyed. The
// database names and the containers, which were built on the context, go while it still exists.
TfqvQBMetadataContainerLoad::~TfqvQBMetadataContainerLoad() {
    FreeConnectionFrame();
    FreeSyntaxProviders();
    FreeConnectionTypes();
    fDatabases.reset();
    // The filter list's items point into the filter.
    lbFilterItems->clear();
    fMetadataFilter.reset();
    qvInUpdateBracket(*fTemporarySQLContext, [this] {
        // The context must let go of the working container before that container is destroyed, or
        // it would keep a dangling pointer.
        fTemporarySQLContext->SetMetadataContainer(nullptr);
        fLoadedMetadataContainer.reset();
        fTemporaryMetadataContainer.reset();
    });
}

QString TfqvQBMetadataContainerLoad::XMLFileName() const {
    return eXMLFileName->text();
}

// Null keeps the current filter, and passing the wizard's own filter is ignored so that it is not
// assigned to itself. The list is filled again because its items point into the filter's contents,
// which Assign has replaced.
void TfqvQBMetadataContainerLoad::SetMetadataFilter(const TqvMetadataFilter* AValue) {
    if (AValue == nullptr || AValue == fMetadataFilter.get())
        return;
    fMetadataFilter->Assign(AValue);
    FillFilterList();
}

QString TfqvQBMetadataContainerLoad::CurrentPageName() const {
    return fPages[size_t(fCurrentPage)].Sheet->objectName();
}

// Qt also routes Escape and the window's close button through here, so every such way out reports
// the result kept in fCloseResult instead of a fixed Rejected.
void TfqvQBMetadataContainerLoad::reject() {
    done(fCloseResult);
}

// ---- navigation ----

void TfqvQBMetadataContainerLoad::AddPage(TqvTabSheet* ASheet, TPageStep AShow, TPageStep ACheck,
                                          TPageStep APrepare, bool AEnabled) {
    // A new page starts as not yet shown, so the first ShowOnce on it does its filling. The steps
    // may be null, except Show, which the navigation calls without a test.
    fPages.push_back({ASheet, AShow, ACheck, APrepare, false, AEnabled});
}

// Returns null for a page that was not added. The pointer leads into the vector and is good only
// until another page is added.
TfqvQBMetadataContainerLoad::TWizardPage*
TfqvQBMetadataContainerLoad::FindPage(const TqvTabSheet* ASheet) {
    for (TWizardPage& page : fPages)
        if (page.Sheet == ASheet)
            return &page;
    return nullptr;
}

void TfqvQBMetadataContainerLoad::SetPageShown(const TqvTabSheet* ASheet, bool AShown) {
    if (TWizardPage* page = FindPage(ASheet))
        page->Shown = AShown;
}

void TfqvQBMetadataContainerLoad::SetPageEnabled(const TqvTabSheet* ASheet, bool AEnabled) {
    if (TWizardPage* page = FindPage(ASheet))
        page->Enabled = AEnabled;
}

// Fills the current page on its first visit and again after SetPageShown has cleared its flag. The
// flag is set only after AFill returns, so a filling that throws is tried again on the next visit.
void TfqvQBMetadataContainerLoad::ShowOnce(const std::function<void()>& AFill) {
    TWizardPage& page = fPages[size_t(fCurrentPage)];
    if (page.Shown)
        return;
    AFill();
    page.Shown = true;
}

void TfqvQBMetadataContainerLoad::ActivateCurrentPage() {
    pcPages->setCurrentWidget(fPages[size_t(fCurrentPage)].Sheet);
}

// Goes forward to the next enabled page, running the Prepare step of each page it reaches. Prepare
// comes before the test of Enabled because it may itself switch the page on or off. The caller
// must make sure that the current page is not the last one, since the index is raised before the
// first check.
void TfqvQBMetadataContainerLoad::MoveToNextPage() {
    const int last = int(fPages.size()) - 1;
    do {
        ++fCurrentPage;
        if (TPageStep prepare = fPages[size_t(fCurrentPage)].Prepare)
            (this->*prepare)();
    } while (!fPages[size_t(fCurrentPage)].Enabled && fCurrentPage < last);
}

void TfqvQBMetadataContainerLoad::UpdateButtons(bool ALoadInsteadOfNext) {
    bLoad->setVisible(ALoadInsteadOfNext);
    bNext->setVisible(!ALoadInsteadOfNext);
    // Enter presses the one of the two that shows.
    bLoad->setDefault(ALoadInsteadOfNext);
    bNext->setDefault(!ALoadInsteadOfNext);
}

// Runs check, move and show in this order. A check that throws ends the click before anything has
// moved, which is how a page refuses to be left.
void TfqvQBMetadataContainerLoad::bNextClick() {
    qvRunShowingError(this, [this] {
        if (TPageStep check = fPages[size_t(fCurrentPage)].Check)
            (this->*check)();
        const int last = int(fPages.size()) - 1;
        if (fCurrentPage == last)
            return;
        // A page that cannot be prepared leaves the wizard where it was.
        const int previous = fCurrentPage;
        try {
            // Several Prepare steps may run here, and any of them can throw after the index has
            // moved on. Restoring the index matters because the page on screen has not changed
            // yet; otherwise the two would disagree.
            MoveToNextPage();
        } catch (...) {
            fCurrentPage = previous;
            throw;
        }
        // With the pages welcome, options, databases, filter and loading, last is 4. If options
        // and databases are both disabled, one click leads from 0 to 3, following is 1, and Load
        // takes the place of Next. On page 4 following is 0 and both are disabled.
        const int following = last - fCurrentPage;
        bPrev->setEnabled(true);
        bNext->setEnabled(following > 0);
        bLoad->setEnabled(following > 0);
        UpdateButtons(following == 1);
        ActivateCurrentPage();
        (this->*fPages[size_t(fCurrentPage)].Show)();
    });
}

// Steps back over disabled pages without running any check or Prepare step, so incomplete input
// does not keep the user from going back. Page 0 ends the search.
void TfqvQBMetadataContainerLoad::bPrevClick() {
    if (fCurrentPage == 0)
        return;
    do
        --fCurrentPage;
    while (!fPages[size_t(fCurrentPage)].Enabled && fCurrentPage > 0);
    bPrev->setEnabled(fCurrentPage > 0);
    bNext->setEnabled(true);
    bLoad->setEnabled(true);
    UpdateButtons(false);
    ActivateCurrentPage();
    // The page has already been switched at this point, so an error while showing it leaves the
    // wizard on the new page.
    qvRunShowingError(this, [this] { (this->*fPages[size_t(fCurrentPage)].Show)(); });
}

// ---- welcome, syntax and connection type ----

void TfqvQBMetadataContainerLoad::ShowWelcomePage() {
    ActivateCurrentPage();
    // Clearing first is offered, and preselected, only when the working copy has something to
    // clear.
    const bool holdsObjects = fTemporaryMetadataContainer->Count() > 0;
    cbClearBeforeLoading->setChecked(holdsObjects);
    cbClearBeforeLoading->setEnabled(holdsObjects);
}

// False while no syntax provider is set. The answer can change during the wizard's run, so it is
// asked anew at each use instead of being stored.
bool TfqvQBMetadataContainerLoad::SupportsDatabases() const {
    const TqvBaseSyntaxProvider* syntax = fTemporarySQLContext->SyntaxProvider();
    return syntax != nullptr && syntax->IsSupportDatabases();
}

void TfqvQBMetadataContainerLoad::FreeSyntaxProviders() {
    // The context only borrows the instance. It is detached before the vector destroys it, while a
    // provider of the caller's stays in place.
    if (HoldsInstance(fSyntaxProviders, fTemporarySQLContext->SyntaxProvider()))
        fTemporarySQLContext->SetSyntaxProvider(nullptr);
    fSyntaxProviders.clear();
}

// Handles the chosen and the bound connection separately, as the user may have picked a new type
// that is not bound yet. Both references must be gone before the instances are destroyed.
void TfqvQBMetadataContainerLoad::FreeConnectionTypes() {
    if (HoldsInstance(fConnectionTypes, fUsedConnection)) {
        // The frame edits a connection of the instance that goes.
        FreeConnectionFrame();
        fUsedConnection = nullptr;
    }
    if (HoldsInstance(fConnectionTypes, fTemporarySQLContext->MetadataProvider()))
        fTemporarySQLContext->SetMetadataProvider(nullptr);
    fConnectionTypes.clear();
}

void TfqvQBMetadataContainerLoad::ShowSyntaxPage() {
    ActivateCurrentPage();
    // Filling again would destroy the instance the context may be using, so returning to this page
    // keeps the instances and the selection.
    ShowOnce([this] {
        FreeSyntaxProviders();
        fSyntaxProviders = CreateInstances<TqvBaseSyntaxProvider>(*GlobalSyntaxProvidersList());
        FillProviderList(
            cbSelectSyntax, fSyntaxProviders,
            [](const TqvBaseSyntaxProvider& AProvider) { return AProvider.ServerName(); });
    });
}

void TfqvQBMetadataContainerLoad::CheckSyntaxPage() {
    const int selected = cbSelectSyntax->currentIndex();
    if (selected < 0)
        throw EqvException(QStringLiteral("Please select Syntax Provider to proceed."));
    // The combo row doubles as the index into fSyntaxProviders, thanks to the common order made by
    // FillProviderList. The database page is decided again here because the constructor had no
    // syntax to ask.
    fTemporarySQLContext->SetSyntaxProvider(fSyntaxProviders[size_t(selected)].get());
    SetPageEnabled(tsLoadOpts, SupportsDatabases());
}

void TfqvQBMetadataContainerLoad::ShowConnectionTypePage() {
    ActivateCurrentPage();
    ShowOnce([this] {
        FreeConnectionTypes();
        std::vector<std::unique_ptr<TqvBaseMetadataProvider>> instances =
            CreateInstances<TqvBaseMetadataProvider>(*GlobalMetadataProvidersList());
        // Only providers that can create a connection of their own are offered. The others stay
        // behind in the local vector and are destroyed with it.
        for (std::unique_ptr<TqvBaseMetadataProvider>& instance : instances)
            if (instance->CanCreateInternalConnection())
                fConnectionTypes.push_back(std::move(instance));
        FillProviderList(cbSelectConnectionType, fConnectionTypes,
                         [](const TqvBaseMetadataProvider& AProvider) {
                             return AProvider.GetConnectionDescription();
                         });
    });
}

void TfqvQBMetadataContainerLoad::CheckConnectionTypePage() {
    const int selected = cbSelectConnectionType->currentIndex();
    if (selected < 0)
        throw EqvException(QStringLiteral("Please select Connection Type to proceed."));
    // Needed even though the change handler sets the same field: filling the list blocks that
    // handler, so a user who accepts the preselected first entry gets the connection chosen only
    // here. It is bound to the context later, by BindUsedConnection.
    fUsedConnection = fConnectionTypes[size_t(selected)].get();
}

// A different choice makes the database list and the connection frame out of date. Clearing the
// flags of these two pages lets their ShowOnce build the contents again.
void TfqvQBMetadataContainerLoad::cbSelectSyntaxOrConnectionChange() {
    SetPageShown(tsLoadOpts, false);
    SetPageShown(tsMetadataOpts, false);
    const int selected = cbSelectConnectionType->currentIndex();
    fUsedConnection = selected < 0 ? nullptr : fConnectionTypes[size_t(selected)].get();
}

// ---- connection options ----

void TfqvQBMetadataContainerLoad::BindUsedConnection() {
    if (fTemporarySQLContext->MetadataProvider() == fUsedConnection)
        return;
    fTemporarySQLContext->SetMetadataProvider(fUsedConnection);
    if (!fUsedConnection->ConnectionObjectsCreated())
        fUsedConnection->CreateAndBindInternalConnectionObj();
}

void TfqvQBMetadataContainerLoad::CreateConnectionFrame() {
    QWidget* frame = fUsedConnection->CreateConnectionEditFrame();
    // A provider may have no frame to offer. fUsedConnectionProps then stays null, and
    // PrepareConnectionOptionsPage disables the page because of it.
    if (frame == nullptr)
        return;
    frame->setParent(pnlMetadataOpts);
    pnlMetadataOpts->layout()->addWidget(frame);
    // Qt hides a widget when its parent changes, so it has to be shown explicitly.
    frame->show();
    fUsedConnectionProps = frame;
}

void TfqvQBMetadataContainerLoad::FreeConnectionFrame() {
    // Deleting null does nothing, so this can be called whether or not a frame exists. No reset
    // follows: the isNull() tests elsewhere count on the pointer noticing that the widget is gone.
    delete fUsedConnectionProps.data();
}

// Builds the frame ahead of time, since only its existence tells whether the page has anything to
// show. Without a connection or a frame the page is disabled and MoveToNextPage passes over it.
void TfqvQBMetadataContainerLoad::PrepareConnectionOptionsPage() {
    if (fUsedConnection != nullptr) {
        BindUsedConnection();
        if (fUsedConnectionProps.isNull())
            CreateConnectionFrame();
    } else {
        FreeConnectionFrame();
    }
    SetPageEnabled(tsMetadataOpts, !fUsedConnectionProps.isNull());
}

void TfqvQBMetadataContainerLoad::ShowConnectionOptionsPage() {
    ActivateCurrentPage();
    // On the first visit, or after another connection was chosen, the frame is built anew so that
    // it belongs to the current connection. The database page is marked as unfilled along with it,
    // as its list came from the earlier connection.
    ShowOnce([this] {
        FreeConnectionFrame();
        SetPageShown(tsLoadOpts, false);
        if (fUsedConnection == nullptr)
            return;
        BindUsedConnection();
        CreateConnectionFrame();
    });
}

// Leaving the page opens the connection, so that the database page can query the server. Having no
// connection at all does not hold the user back, and an open one is left as it is.
void TfqvQBMetadataContainerLoad::CheckConnectionOptionsPage() {
    if (fUsedConnection == nullptr || fUsedConnection->Connected())
        return;
    try {
        fUsedConnection->Connect();
    } catch (const std::exception& error) {
        // Thrown again with an explanation in front; bNextClick then stays on this page.
        throw EqvException(QStringLiteral("Can not connect to Database. Error message:\n") +
                           qvExceptionMessage(error));
    }
}

void TfqvQBMetadataContainerLoad::bConnectionTestClick() {
    if (fUsedConnection == nullptr)
        return;
    qvShowTestOutcome(
        this, windowTitle(),
        [this] {
            // An open connection is closed first, so that the test really connects with the
            // present options. After a success it stays open, and CheckConnectionOptionsPage has
            // nothing left to do.
            fUsedConnection->Disconnect();
            fUsedConnection->Connect();
        },
        QStringLiteral("Test Connection Successful!"),
        QStringLiteral("Test Connection Failed. Error message:\n"));
}

// ---- databases ----

void TfqvQBMetadataContainerLoad::FillDatabasesList() {
    fDatabases->Clear();
    // Points into fDatabases, so it must be reset whenever that list is cleared.
    fDefaultDatabase = nullptr;
    lDatabases->clear();
    TqvBaseMetadataProvider* provider = fTemporarySQLContext->MetadataProvider();
    if (provider == nullptr || !SupportsDatabases())
        return;
    QObject* connection = provider->GetConnection();
    fTemporarySQLContext->GetDatabasesList(connection, fDatabases.get(), nullptr);
    // Asking the server may tell the dialect which server it speaks to, and that one may
    // have no databases to choose from.
    if (!SupportsDatabases()) {
        fDatabases->Clear();
        return;
    }
    const std::unique_ptr<TSQLQualifiedName> defaultName =
        fTemporarySQLContext->SyntaxProvider()->GetDefaultDatabaseName(fTemporarySQLContext.get(),
                                                                       connection);
    for (int i = 0; i < fDatabases->Count(); ++i) {
        const TSQLQualifiedName* database = fDatabases->GetItems(i);
        QString text = database->QualifiedName();
        // Only the first match is marked as the default, even if a later name compares equal too.
        // The comparison is left to the context instead of comparing texts. The server may name no
        // default, in which case no entry is marked.
        if (fDefaultDatabase == nullptr && defaultName &&
            fTemporarySQLContext->IsQualifiedNamesEqual(database, defaultName.get())) {
            fDefaultDatabase = database;
            text += u' ' + qvAstMessage(kqvQBMetadataTreeCurrentDatabase);
        }
        auto* item = new QListWidgetItem(text, lDatabases);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The index into fDatabases is stored with the item because its text may carry the
        // current-database suffix and so cannot serve as the name.
        item->setData(Qt::UserRole, i);
    }
}

// Runs each time Next reaches this page, so the list is read afresh and earlier check marks are
// lost. Marking the page as shown keeps ShowDatabasesPage from querying the server a second time
// straight afterwards. With no databases to choose from, the page is skipped.
void TfqvQBMetadataContainerLoad::PrepareDatabasesPage() {
    FillDatabasesList();
    SetPageShown(tsLoadOpts, true);
    SetPageEnabled(tsLoadOpts, SupportsDatabases() && fDatabases->Count() > 0);
}

void TfqvQBMetadataContainerLoad::ShowDatabasesPage() {
    ActivateCurrentPage();
    lDatabases->setFocus();
    // Coming back with Prev normally finds the flag still set, so the check marks survive; the
    // list is read again only if the flag was cleared in between.
    ShowOnce([this] { FillDatabasesList(); });
}

void TfqvQBMetadataContainerLoad::CheckDatabasesPage() {
    // One checked entry is enough. An empty list would fail here as well, but PrepareDatabasesPage
    // disables the page in that case.
    for (int i = 0; i < lDatabases->count(); ++i)
        if (lDatabases->item(i)->checkState() == Qt::Checked)
            return;
    throw EqvException(
        QStringLiteral("You must select one or more databases to load metadata from!"));
}

// ---- filter and file ----

void TfqvQBMetadataContainerLoad::ShowFilterPage() {
    ActivateCurrentPage();
    ActionList1Update();
}

void TfqvQBMetadataContainerLoad::ShowSaveToFilePage() {
    ActivateCurrentPage();
}

void TfqvQBMetadataContainerLoad::CheckSaveToFilePage() {
    // Only an empty name is refused; whether the file can be written is not tested at this point.
    if (eXMLFileName->text().isEmpty())
        throw EqvException(QStringLiteral("You must specify File Name to save metadata!"));
}

void TfqvQBMetadataContainerLoad::bBrowseClick() {
    const QString fileName =
        qvDialogService().GetSaveFileName(this, QString(), eXMLFileName->text(), kWizardXMLFilter);
    // An empty name means that nothing was chosen, and the text entered before is kept.
    if (!fileName.isEmpty())
        eXMLFileName->setText(fileName);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_metadata_container_load.cpp"
