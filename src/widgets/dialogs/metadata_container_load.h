#pragma once

#include "widgets/dialogs/dialog_controls.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class TqvBaseMetadataProvider;
class TqvBaseSQLContext;
class TqvBaseSyntaxProvider;
class TqvMetadataContainer;
class TqvMetadataFilter;
class TqvMetadataFilterItem;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The wizard that loads database schema into a metadata container, page by page: what
// the container's context lacks (the dialect, the way to connect), the connection
// settings, the databases, a filter, optionally a file to save to, and then the load
// with its log. It works on a copy of the container's context; the loaded objects are
// written into the container only on the loading page.
class TfqvQBMetadataContainerLoad : public TqvLocalizedDialog {
    Q_OBJECT

public:
    // AContainer must not be null; AMustSaveToFile adds the page asking for a file.
    TfqvQBMetadataContainerLoad(QWidget* AParent, TqvMetadataContainer* AContainer,
                                bool AMustSaveToFile = false);
    ~TfqvQBMetadataContainerLoad() override;

    TqvMetadataContainer* EditedMetadataContainer() const { return fEditedMetadataContainer; }
    TqvBaseSQLContext* TemporarySQLContext() const { return fTemporarySQLContext.get(); }
    TqvMetadataContainer* TemporaryMetadataContainer() const {
        return fTemporaryMetadataContainer.get();
    }
    QString XMLFileName() const;
    TqvMetadataFilter* MetadataFilter() const { return fMetadataFilter.get(); }
    // Copies AValue (unless it is the own filter) and lists its items.
    void SetMetadataFilter(const TqvMetadataFilter* AValue);
    // The page shown, by the name of its sheet ("tsWelcome", ...).
    QString CurrentPageName() const;
    // True once a load ran and every step of it succeeded.
    bool LoadSucceeded() const { return fLoadSucceeded; }

    // The navigation buttons' handlers (also reached through the buttons).
    void bNextClick();
    void bPrevClick();

    // Closing (Close, Escape, the window's box) reports Cancel until a load succeeded.
    void reject() override;

private:
    using TPageStep = void (TfqvQBMetadataContainerLoad::*)();
    struct TWizardPage {
        TqvTabSheet* Sheet;
        TPageStep Show;
        TPageStep Check;   // may be null
        TPageStep Prepare; // may be null
        bool Shown = false;
        bool Enabled = true;
    };

    // ---- controls (metadata_container_load_pages.cpp) ----
    void CreateControls();
    QWidget* CreateBottomPanel();
    TqvTabSheet* NewPage(const QString& AName, const QString& ATitle);
    TqvTabSheet* CreateWelcomePage();
    // A named text of a page.
    struct TPageText {
        QString Name;
        QString Text;
    };
    // Adds to APage its two texts and the drop-down list of providers it offers.
    QComboBox* AddProviderList(TqvTabSheet* APage, const TPageText& AInfo, const TPageText& APrompt,
                               const QString& AListName);
    TqvTabSheet* CreateSyntaxPage();
    TqvTabSheet* CreateConnectionTypePage();
    TqvTabSheet* CreateConnectionOptionsPage();
    TqvTabSheet* CreateDatabasesPage();
    TqvTabSheet* CreateFilterPage();
    QGroupBox* CreateFilterItemGroup(QWidget* AParent);
    // The four kinds of object a filter item applies to, in the item's order.
    QList<QCheckBox*> FilterKindBoxes() const;
    TqvTabSheet* CreateSaveToFilePage();
    TqvTabSheet* CreateLoadingPage();
    void AddPage(TqvTabSheet* ASheet, TPageStep AShow, TPageStep ACheck, TPageStep APrepare,
                 bool AEnabled = true);

    // ---- navigation ----
    TWizardPage* FindPage(const TqvTabSheet* ASheet);
    void SetPageShown(const TqvTabSheet* ASheet, bool AShown);
    void SetPageEnabled(const TqvTabSheet* ASheet, bool AEnabled);
    // Runs AFill unless the current page is marked shown, then marks it.
    void ShowOnce(const std::function<void()>& AFill);
    void MoveToNextPage();
    void UpdateButtons(bool ALoadInsteadOfNext);
    void ActivateCurrentPage();

    // ---- pages ----
    void ShowWelcomePage();
    void ShowSyntaxPage();
    void CheckSyntaxPage();
    void ShowConnectionTypePage();
    void CheckConnectionTypePage();
    void cbSelectSyntaxOrConnectionChange();
    void PrepareConnectionOptionsPage();
    void ShowConnectionOptionsPage();
    void CheckConnectionOptionsPage();
    void BindUsedConnection();
    void CreateConnectionFrame();
    void FreeConnectionFrame();
    void bConnectionTestClick();
    void FillDatabasesList();
    void PrepareDatabasesPage();
    void ShowDatabasesPage();
    void CheckDatabasesPage();
    void ShowFilterPage();
    void ShowSaveToFilePage();
    void CheckSaveToFilePage();
    void bBrowseClick();
    void ShowLoadingPage();
    bool SupportsDatabases() const;
    void FreeSyntaxProviders();
    void FreeConnectionTypes();

    // ---- filter page (metadata_container_load_filter.cpp) ----
    void FillFilterList();
    void lbFilterItemsClick();
    void ShowFilterItem();
    void StoreFilterItem();
    void UpdateFilterItemText(QListWidgetItem* AItem);
    TqvMetadataFilterItem* SelectedFilterItem() const;
    void aAddNewItemExecute();
    void aRemoveItemExecute();
    void aClearExecute();
    void ActionList1Update();

    // ---- loading (metadata_container_load_run.cpp) ----
    void RunLoading();
    void LoadDatabase(const TSQLQualifiedName* ADatabase);
    // Runs one logged step: its line, then "success" or a failure line.
    void RunLoadStep(const QString& ALine, const std::function<void()>& AStep);
    void LoadObjectFields();
    void WriteToEditedContainer();
    void AddLogLine(const QString& ALine);
    void AppendToLastLogLine(const QString& AText);
    void LogFailure(const std::exception& AError);

    TqvMetadataContainer* fEditedMetadataContainer;
    std::unique_ptr<TqvBaseSQLContext> fTemporarySQLContext;
    std::unique_ptr<TqvMetadataContainer> fTemporaryMetadataContainer;
    // What every database's load wrote, for the file to save to.
    std::unique_ptr<TqvMetadataContainer> fLoadedMetadataContainer;
    std::unique_ptr<TqvMetadataFilter> fMetadataFilter;
    std::unique_ptr<TSQLQualifiedNamesList> fDatabases;
    const TSQLQualifiedName* fDefaultDatabase = nullptr;
    // The instances the two drop-down lists offer, in list order.
    std::vector<std::unique_ptr<TqvBaseSyntaxProvider>> fSyntaxProviders;
    std::vector<std::unique_ptr<TqvBaseMetadataProvider>> fConnectionTypes;
    std::vector<TWizardPage> fPages;
    int fCurrentPage = 0;
    TqvBaseMetadataProvider* fUsedConnection;
    QPointer<QWidget> fUsedConnectionProps;
    bool fMustSaveToFile;
    bool fLoading = false;
    bool fLoadFailed = false;
    bool fLoadSucceeded = false;
    int fCloseResult = QDialog::Rejected;

    QStackedWidget* pcPages = nullptr;
    TqvDialogButton* bPrev = nullptr;
    TqvDialogButton* bNext = nullptr;
    TqvDialogButton* bLoad = nullptr;
    TqvDialogButton* bClose = nullptr;
    TqvTabSheet* tsWelcome = nullptr;
    TqvTabSheet* tsSyntax = nullptr;
    TqvTabSheet* tsMetadata = nullptr;
    TqvTabSheet* tsMetadataOpts = nullptr;
    TqvTabSheet* tsLoadOpts = nullptr;
    TqvTabSheet* tsFilter = nullptr;
    TqvTabSheet* tsSaveToFile = nullptr;
    TqvTabSheet* tsLoading = nullptr;
    TqvDialogCheckBox* cbClearBeforeLoading = nullptr;
    QComboBox* cbSelectSyntax = nullptr;
    QComboBox* cbSelectConnectionType = nullptr;
    QWidget* pnlMetadataOpts = nullptr;
    QListWidget* lDatabases = nullptr;
    QListWidget* lbFilterItems = nullptr;
    QGroupBox* gbFilterItemOptions = nullptr;
    TqvDialogRadioButton* rbFilterInclude = nullptr;
    TqvDialogRadioButton* rbFilterExclude = nullptr;
    QLineEdit* edFilterSchemaName = nullptr;
    QLineEdit* edFilterObjectName = nullptr;
    TqvDialogCheckBox* cbFilterTables = nullptr;
    TqvDialogCheckBox* cbFilterViews = nullptr;
    TqvDialogCheckBox* cbFilterProcedures = nullptr;
    TqvDialogCheckBox* cbFilterSynonyms = nullptr;
    TqvDialogCheckBox* cbDontLoadSystemObjects = nullptr;
    TqvDialogAction* aAddNewItem = nullptr;
    TqvDialogAction* aRemoveItem = nullptr;
    TqvDialogAction* aClear = nullptr;
    QLineEdit* eXMLFileName = nullptr;
    QPlainTextEdit* mLog = nullptr;
};
