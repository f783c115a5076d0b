#include "widgets/base/grid_inplace_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TqvGridInplaceEditor::TqvGridInplaceEditor(TqvEditStyle AStyle, QWidget* AParent)
    : QWidget(AParent)
    , fStyle(AStyle) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (fStyle == esPickList) {
        fCombo = new QComboBox(this);
        fCombo->setEditable(true);
        fCombo->setInsertPolicy(QComboBox::NoInsert);
        fCombo->setFrame(false);
        layout->addWidget(fCombo);
    } else {
        fEdit = new QLineEdit(this);
        fEdit->setFrame(false);
        layout->addWidget(fEdit);
    }
    if (fStyle == esEllipsis) {
        fButton = new QToolButton(this);
        fButton->setText(QStringLiteral("..."));
        fButton->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(fButton);
        connect(fButton, &QToolButton::clicked, this, &TqvGridInplaceEditor::ButtonClicked);
    }
    setFocusProxy(FocusWidget());
}

QString TqvGridInplaceEditor::Text() const {
    return fCombo ? fCombo->currentText() : fEdit->text();
}

void TqvGridInplaceEditor::SetText(const QString& AText) {
    if (fCombo)
        fCombo->setEditText(AText);
    else
        fEdit->setText(AText);
}

void TqvGridInplaceEditor::SetPickList(const QStringList& AItems) {
    if (fCombo == nullptr)
        return;
    const QString text = fCombo->currentText();
    fCombo->clear();
    fCombo->addItems(AItems);
    fCombo->setEditText(text);
}

QStringList TqvGridInplaceEditor::PickList() const {
    QStringList result;
    if (fCombo)
        for (int i = 0; i < fCombo->count(); ++i)
            result.append(fCombo->itemText(i));
    return result;
}

QWidget* TqvGridInplaceEditor::FocusWidget() const {
    return fCombo ? static_cast<QWidget*>(fCombo) : fEdit;
}
