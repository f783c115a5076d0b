/*
 * Runs one modal edit of an object, from filling the controls to writing them back. Edit stores
 * the object and the context before LoadProps, so that a descendant can use both there, and then
 * waits in exec. Closing passes through done, which holds back an acceptance until CanClose
 * agrees, so SaveProps sees only input that was checked. The three hooks are empty here and leave
 * their part to the descendant.
 */
#include "widgets/dialogs/properties_form.h"

#include "model/control_owner.h"
#include "widgets/dialogs/dialog_service.h"
#include "widgets/dialogs/window_placement.h"

#include <QHBoxLayout>

TqvQBPropertiesForm::TqvQBPropertiesForm(QWidget* AParent)
    : TqvLocalizedDialog(AParent) {}

bool TqvQBPropertiesForm::Edit(TqvObject* AObj, TqvBaseSQLContext* ASQLContext) {
    obj = AObj;
    fSQLContext = ASQLContext;
    LoadProps();
    if (exec() != QDialog::Accepted)
        return false;
    SaveProps();
    return true;
}

bool TqvQBPropertiesForm::Edit(TqvQueryBuilderControlOwner* AObject,
                               TqvBaseSQLContext* ASQLContext) {
    // The cast selects the other overload; without it this one would call itself without end.
    return Edit(static_cast<TqvObject*>(AObject), ASQLContext);
}

void TqvQBPropertiesForm::done(int AResult) {
    // Returning without the base call leaves exec running, so the dialog stays open.
    if (AResult != QDialog::Rejected && !CanClose())
        return;
    TqvLocalizedDialog::done(AResult);
}

bool TqvQBPropertiesForm::CanClose() {
    return qvRunShowingError(this, [this] { CheckCanClose(); });
}

void TqvQBPropertiesForm::LoadProps() {}

void TqvQBPropertiesForm::SaveProps() {}

void TqvQBPropertiesForm::CheckCanClose() {}

void TqvQBPropertiesForm::showEvent(QShowEvent* AEvent) {
    TqvLocalizedDialog::showEvent(AEvent);
    ApplyPosition();
}

void TqvQBPropertiesForm::ApplyPosition() {
    qvPlaceWindow(this, fPosition);
}

QWidget* TqvQBPropertiesForm::ButtonsPanel() {
    // Later calls get the same panel. OkButton and CancelButton give null until the first call.
    if (pButtons)
        return pButtons;
    pButtons = new QWidget(this);
    pButtons->setObjectName(QStringLiteral("pButtons"));
    auto* layout = new QHBoxLayout(pButtons);
    layout->addStretch(1);
    bOk = new TqvDialogButton(QStringLiteral("bOk"), QStringLiteral("OK"), pButtons);
    bOk->setDefault(true);
    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
    bCancel = new TqvDialogButton(QStringLiteral("bCancel"), QStringLiteral("Cancel"), pButtons);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(bOk);
    layout->addWidget(bCancel);
    return pButtons;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_properties_form.cpp"
