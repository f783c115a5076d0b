#pragma once

#include "model/query_builder_intf.h"
#include "widgets/dialogs/dialog_controls.h"

class TqvBaseSQLContext;
class TqvObject;

// Base of every properties dialog: of queries, datasources and links, and the query
// properties of each dialect. It fixes the editing protocol: LoadProps fills the controls
// from the edited object, the dialog runs modally, CheckCanClose may refuse to close
// while the input is invalid, and SaveProps writes the controls back only after OK.
//
// CheckCanClose refuses by raising EqvException: its message is shown in a message box
// "Error" owned by the dialog, and the dialog stays open for the user to correct or
// cancel. Cancel closes without any check. The controls, layout and texts are the
// descendant's.
class TqvQBPropertiesForm : public TqvLocalizedDialog, public IqvPropertiesDialog {
    Q_OBJECT

public:
    explicit TqvQBPropertiesForm(QWidget* AParent = nullptr);

    // The context of the edited object (not owned); null before Edit.
    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }

    // Edits AObj (not owned): loads it, shows the dialog modally and saves it when the
    // user confirms; True then. On cancel the object is left unchanged.
    bool Edit(TqvObject* AObj, TqvBaseSQLContext* ASQLContext);

    // ---- IqvPropertiesDialog ----
    // Where the dialog opens; applied when it is shown.
    void SetPosition(TqvFormPosition APosition) override { fPosition = APosition; }
    bool Edit(TqvQueryBuilderControlOwner* AObject, TqvBaseSQLContext* ASQLContext) override;

    // Closes the dialog; any result but Rejected first passes CheckCanClose.
    void done(int AResult) override;

protected:
    // Fills the controls from obj; nothing here.
    virtual void LoadProps();
    // Writes the controls back to obj; nothing here.
    virtual void SaveProps();
    // Raises EqvException with a message for the user when the input cannot be accepted;
    // nothing here.
    virtual void CheckCanClose();

    void showEvent(QShowEvent* AEvent) override;

    // The bottom panel "pButtons" with "bOk" (default, accepts) and "bCancel" (rejects),
    // made once; the descendant puts it into its layout.
    QWidget* ButtonsPanel();
    TqvDialogButton* OkButton() const { return bOk; }
    TqvDialogButton* CancelButton() const { return bCancel; }

    // The edited object; not owned.
    TqvObject* obj = nullptr;

private:
    // CheckCanClose; False after showing why the dialog cannot close.
    bool CanClose();
    void ApplyPosition();

    TqvBaseSQLContext* fSQLContext = nullptr;
    QWidget* pButtons = nullptr;
    TqvDialogButton* bOk = nullptr;
    TqvDialogButton* bCancel = nullptr;
    TqvFormPosition fPosition = poDesigned;
};
