#pragma once

#include "widgets/dialogs/dialog_controls.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TqvBaseSQLContext;
class TqvMetadataContainer;
class TqvMetadataField;
class TqvMetadataFilter;
class TqvMetadataObject;

// Shows a metadata container as a tree (database, schema, object, fields, relations)
// and edits the descriptive properties of its objects and fields, deletes objects and
// saves or loads the container as XML. It works on a copy, written back only on OK.
class TfMetadataContainerEditor : public TqvLocalizedDialog {
    Q_OBJECT

public:
    // With AForceSave the dialog has no Cancel button and Escape means OK.
    TfMetadataContainerEditor(QWidget* AParent, TqvMetadataContainer* AContainer,
                              bool AForceSave = false);
    ~TfMetadataContainerEditor() override;

    TqvMetadataFilter* MetadataFilter() const { return fMetadataFilter.get(); }
    // Copies AValue unless it is the own filter.
    void SetMetadataFilter(const TqvMetadataFilter* AValue);
    // The working copy.
    TqvMetadataContainer* WorkingCopy() const { return fTemporaryMetadataContainer.get(); }

    // What a tree node stands for (Qt::UserRole + 1 of its item).
    enum TNodeKind { nkGroup, nkObject, nkFields, nkField, nkRelations, nkRelation };

    // Rebuilds the tree from the working copy and the filter buttons.
    void RebuildTree();
    // Deletes the selected node as the Delete key and the delete button do.
    void DeleteSelected();

private:
    void CreateControls();
    QWidget* CreateTopPanel();
    QWidget* CreateObjectPanel(QWidget* AParent);
    QWidget* CreateFieldPanel(QWidget* AParent);
    QWidget* CreateBottomPanel();
    QToolButton* NewToggle(QWidget* AParent, const QString& AName, const QString& ACaption,
                           const QString& AHint);

    void AddObjectNode(TqvMetadataObject* AObject);
    QTreeWidgetItem* GroupNode(QTreeWidgetItem* AParent, const QString& AText, int AImage);
    bool IsShown(const TqvMetadataObject* AObject) const;
    // Deletes AItem's objects (and AItem when it is an object node or an emptied group).
    void DeleteNode(QTreeWidgetItem* AItem);

    void ShowPropertiesPanel();
    void SetMetadataObject(TqvMetadataObject* AValue);
    void SetMetadataField(TqvMetadataField* AValue);
    void ObjectPropsChanged();
    void FieldPropsChanged();
    void UpdateDeleteButton();

    // Runs the load-metadata wizard on the working copy.
    void sbLoadClick();
    // The panels and the tree forget the objects they show.
    void ForgetShownObjects();
    void SaveToXML();
    void LoadFromXML();
    void AcceptCopy();
    void keyPressEvent(QKeyEvent* AEvent) override;
    // The Delete key on the tree deletes its selection.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    TqvMetadataContainer* fEditedMetadataContainer;
    std::unique_ptr<TqvMetadataFilter> fMetadataFilter;
    std::unique_ptr<TqvBaseSQLContext> fTemporarySQLContext;
    std::unique_ptr<TqvMetadataContainer> fTemporaryMetadataContainer;
    TqvMetadataObject* fMetadataObject = nullptr;
    TqvMetadataField* fMetadataField = nullptr;
    bool fForceSaveResults;
    bool fLoading = false;

    QToolButton* sbUserObjects = nullptr;
    QToolButton* sbSystemObjects = nullptr;
    QToolButton* sbTables = nullptr;
    QToolButton* sbViews = nullptr;
    QToolButton* sbProcedures = nullptr;
    QToolButton* sbSynonyms = nullptr;
    QToolButton* sbDelete = nullptr;
    QTreeWidget* tMetadata = nullptr;
    TqvDialogLabel* lNoProperties = nullptr;
    QWidget* pObjectProps = nullptr;
    QWidget* pFieldProps = nullptr;
    QLineEdit* eObjectType = nullptr;
    QLineEdit* eDatabase = nullptr;
    QLineEdit* eSchema = nullptr;
    QLineEdit* eName = nullptr;
    QCheckBox* checkSystem = nullptr;
    QCheckBox* checkVisible = nullptr;
    QLineEdit* eAltName = nullptr;
    QLineEdit* eDescription = nullptr;
    QPlainTextEdit* mLongDescription = nullptr;
    QLineEdit* eFieldName = nullptr;
    QLineEdit* eFieldType = nullptr;
    QLineEdit* eFieldAltName = nullptr;
    QLineEdit* eFieldDescription = nullptr;
    QPlainTextEdit* eFieldLongDescription = nullptr;
};

// Edits AContainer (with AFilter for loading more, when given) modally; True after OK.
bool qvShowMetadataContainerEditor(QWidget* AParent, TqvMetadataContainer* AContainer,
                                   const TqvMetadataFilter* AFilter);
