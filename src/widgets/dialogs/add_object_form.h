#pragma once

#include "widgets/dialogs/dialog_controls.h"

#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class QTabWidget;
class QHideEvent;
class TqvAddObjectFormOptions;
class TqvMetadataContainer;
class TqvMetadataObject;
class TqvQueryBuilder;
class TSQLQualifiedName;

// The dialog that adds tables, views, procedures and synonyms of the metadata container
// to the active union part: one tab per kind with a list of its objects, a combo that
// narrows the lists to one database or schema, Add and Close. Its look comes from the
// component's add-object options; closing it stores its size there.
class TqvAddObjectForm : public TqvLocalizedDialog {
    Q_OBJECT

public:
    // The tabs, in this order.
    enum TTabKind { kTables, kViews, kProcedures, kSynonyms, kTabCount };

    // AOwner's options and AMetadataContainer (neither owned) must outlive the dialog.
    TqvAddObjectForm(TqvQueryBuilder* AOwner, TqvMetadataContainer* AMetadataContainer);
    ~TqvAddObjectForm() override;

    // Fills the combo and the lists, applies the options and runs modally.
    int exec() override;
    // The modeless way: the same filling, then shows the dialog and returns.
    void ShowMy();
    // Applies the options to the dialog as it is.
    void NotifyOptionsChanged(TqvObject* ASender = nullptr);

    // The list of a tab; each item holds its object (ObjectOf).
    QTreeWidget* ListOf(int ATab) const { return fTabs[ATab].List; }
    QComboBox* SchemaCombo() const { return cbSchemas; }
    static TqvMetadataObject* ObjectOf(const QTreeWidgetItem* AItem);

private:
    struct TTab {
        TqvTabSheet* Sheet = nullptr;
        QTreeWidget* List = nullptr;
    };

    void CreateControls();
    QWidget* CreateTopPanel();
    QWidget* CreateBottomPanel();
    void CreateTab(int ATab, const QString& ASheetName, const QString& AListName,
                   const QString& ACaption);
    void LocalizerLocalize(TqvObject* ASender);

    void ApplyOptions();
    void ApplyTab(int ATab);
    int TabImageIndex(int ATab) const;
    bool TabVisible(int ATab) const;

    void FillSchemas();
    void AddSchema(std::unique_ptr<TSQLQualifiedName> AName);
    const TSQLQualifiedName* SelectedSchema() const;
    void FillLists();
    void FillList(int ATab, const std::vector<TqvMetadataObject*>& ASorted);
    bool IsListed(int ATab, const TqvMetadataObject* AObject) const;
    bool PassesSchemaFilter(const TqvMetadataObject* AObject) const;
    QString ItemCaption(const TqvMetadataObject* AObject) const;
    std::vector<TqvMetadataObject*> SortedObjects() const;

    void AddClick();
    void ListDoubleClicked();
    void UpdateAddButton();
    int ActiveTab() const;

    void hideEvent(QHideEvent* AEvent) override;

    TqvQueryBuilder* fQueryBuilder;
    // The owner's options, reached while the owner is being destroyed too.
    TqvAddObjectFormOptions* fOptions;
    TqvMetadataContainer* fMetadataContainer;
    // The names offered by the combo after its first item, in combo order.
    std::vector<std::unique_ptr<TSQLQualifiedName>> fSchemaList;
    std::array<TTab, kTabCount> fTabs;
    QTabWidget* pcObjects = nullptr;
    QComboBox* cbSchemas = nullptr;
    TqvDialogButton* bAdd = nullptr;
    TqvDialogButton* bClose = nullptr;
    // The first showing takes the options' size; later ones keep the dialog's own.
    bool fSized = false;
};
