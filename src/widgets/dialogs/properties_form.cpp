#include "widgets/dialogs/properties_form.h"

#include "model/control_owner.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_service.h"

#include <QApplication>
#include <QScreen>

namespace {

// The caption of the box that says why the dialog cannot close.
const QString kErrorCaption = QStringLiteral("Error");

} // namespace

TqvQBPropertiesForm::TqvQBPropertiesForm(QWidget* AParent)
    : QDialog(AParent) {}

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
    return Edit(static_cast<TqvObject*>(AObject), ASQLContext);
}

void TqvQBPropertiesForm::done(int AResult) {
    if (AResult != QDialog::Rejected && !CanClose())
        return;
    QDialog::done(AResult);
}

bool TqvQBPropertiesForm::CanClose() {
    try {
        CheckCanClose();
        return true;
    } catch (const EqvException& error) {
        qvDialogService().ShowMessage(this, mbkError, kErrorCaption, error.Message());
        return false;
    }
}

void TqvQBPropertiesForm::LoadProps() {}

void TqvQBPropertiesForm::SaveProps() {}

void TqvQBPropertiesForm::CheckCanClose() {}

void TqvQBPropertiesForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    ApplyPosition();
}

void TqvQBPropertiesForm::ApplyPosition() {
    QRect area;
    switch (fPosition) {
    case poDesigned:
        return;
    case poMainFormCenter:
        if (const QWidget* main = QApplication::activeWindow(); main && main != this)
            area = main->frameGeometry();
        break;
    case poOwnerFormCenter:
        if (const QWidget* owner = parentWidget())
            area = owner->window()->frameGeometry();
        break;
    case poScreenCenter:
        break;
    }
    if (area.isEmpty()) {
        const QScreen* screen = this->screen();
        if (screen == nullptr)
            return;
        area = screen->availableGeometry();
    }
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}
