/*
 * Builds a one-line editor from a combo box for pick lists or a line edit otherwise, with a button
 * beside the line edit for the ellipsis style. Just one of fCombo and fEdit exists after
 * construction, so the other methods test fCombo to choose between them. Text, focus and measuring
 * go through that inner widget, and WidthToFit adds the room for the combo box parts and buttons
 * to the widest text.
 */
#include "widgets/base/grid_inplace_editor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// The room a line edit keeps around its text and for the caret.
constexpr int kLineEditTextRoom = 8;

} // namespace

TqvGridInplaceEditor::TqvGridInplaceEditor(TqvEditStyle AStyle, QWidget* AParent)
    : QWidget(AParent)
    , fStyle(AStyle) {
    // Opaque: the editor may reach over the next cells.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (fStyle == esPickList) {
        fCombo = new QComboBox(this);
        fCombo->setEditable(true);
        // Keeps Enter from adding typed text to the choices.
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
        // A click on the button leaves the keyboard focus in the line edit.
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
    // Refilling an editable combo box replaces its text with the first item, so the text is saved
    // here and put back afterwards.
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

QStringList TqvGridInplaceEditor::TextsToFit() const {
    return QStringList(Text()) + PickList();
}

int TqvGridInplaceEditor::WidthToFit() const {
    QWidget* text = FocusWidget();
    int widest = 0;
    for (const QString& item : TextsToFit())
        widest = std::max(widest, text->fontMetrics().horizontalAdvance(item));
    int width = widest + kLineEditTextRoom;
    if (fCombo) {
        QStyleOptionComboBox option;
        option.initFrom(fCombo);
        option.editable = true;
        option.frame = false;
        // Lets the style add its room for the drop-down arrow.
        width = fCombo->style()
                    ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, fCombo->height()),
                                       fCombo)
                    .width();
    }
    // Searching the direct children, not just fButton, also counts tool buttons a descendant adds.
    // isHidden() is false for a button merely waiting for its parent to show, so the width can be
    // asked beforehand.
    for (const QToolButton* button :
         findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!button->isHidden())
            width += button->sizeHint().width();
    return width;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_grid_inplace_editor.cpp"
