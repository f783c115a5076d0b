/*
 * Implements the controls of the union bar: part buttons, group brackets and set operators, plus
 * the drag and drop between them. A press is remembered in the control's drag start, a long enough
 * move runs the drag, and the control under the mouse asks the model rules whether the dragged
 * item may land there. An accepted drop regroups the model while the bar's alignment is paused.
 * The controls hold watched model pointers that turn null when the part or group is freed, so the
 * handlers test them before use.
 */
#include "widgets/unions/union_bar_controls.h"

#include "core/foundation/log_helper.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/sub_query.h"
#include "model/union_group.h"
#include "model/union_sub_query.h"
#include "widgets/application.h"
#include "widgets/base/bitmaps.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/design/builder_focus.h"
#include "widgets/query_builder_site.h"
#include "widgets/resources/union_operator_icons.h"
#include "widgets/unions/union_bar_messages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QString kUnionBarFontFamily = QStringLiteral("Arial");
// The union button's font at 96 dots per inch, and how much smaller it gets above.
constexpr int kUnionButtonFontSize = 11;
constexpr double kUnionButtonFontShrink = 2.3;
constexpr int kBaseDpi = 96;
// Brackets and operators.
constexpr int kBracketFontSize = 13;
constexpr int kBracketWidth = 10;
// The union button's size, as it stands.
constexpr int kUnionButtonSize = 17;
// A button starts dragging after a move of more than this many pixels.
constexpr int kButtonDragThreshold = 4;

QFont UnionBarFont(int APointSize) {
    QFont font(kUnionBarFontFamily);
    font.setBold(true);
    font.setPointSize(APointSize);
    return font;
}

int UnionButtonFontSize() {
    const int dpi = qvScreenPixelsPerInch();
    if (dpi == kBaseDpi)
        return kUnionButtonFontSize;
    // The shrink grows with the resolution and is rounded up. At 144 dpi it is 1.5 * 2.3 = 3.45,
    // so 4, which leaves 7 points; at 192 dpi it is 4.6, so 5, which leaves 6.
    return kUnionButtonFontSize - int(std::ceil(double(dpi) / kBaseDpi * kUnionButtonFontShrink));
}

// Null for a null owner and also when the owner's builder does not implement the site interface,
// so callers must test the result.
IqvQueryBuilderSite* SiteOf(const TqvQueryBuilderControlOwner* AOwner) {
    return AOwner ? dynamic_cast<IqvQueryBuilderSite*>(AOwner->QueryBuilder()) : nullptr;
}

// The model hands out its menus as plain QObjects. A null or a different object fails the cast and
// nothing opens. popup() returns at once, without waiting for a choice.
void PopupModelMenu(QObject* AMenu, const QPoint& AGlobalPos) {
    if (auto* menu = qobject_cast<QMenu*>(AMenu))
        menu->popup(AGlobalPos);
}

// ---- drops on a button or a bracket ----

const TqvUnionBarDragData* BarDragData(const QMimeData* AData) {
    // The cast recognises drags by their data class, so text or files dragged in from elsewhere
    // give null.
    return qobject_cast<const TqvUnionBarDragData*>(AData);
}

// Shared by drag moves and drops, so both follow the same rule. Callers may rely on a true answer
// to mean that both casts succeed.
bool AcceptsBarDrag(QWidget* ATarget, const QMimeData* AData) {
    const TqvUnionBarDragData* data = BarDragData(AData);
    auto* target = dynamic_cast<IqvUnionBarDragItem*>(ATarget);
    return data && target && qvUnionBarAccepts(target->BarItem(), data->Item());
}

// Pauses the bar's alignment while a drop regroups the parts, so that it lays out once.
class TqvUnionBarAlignPause {
public:
    explicit TqvUnionBarAlignPause(QWidget* ABar)
        : fBar(dynamic_cast<IqvUnionNavBar*>(ABar)) {
        // The destructor undoes this, which ends the pause on every way out of the scope. Copying
        // is disabled because a copy would enable the alignment a second time.
        if (fBar)
            fBar->DisableAlign();
    }
    TqvUnionBarAlignPause(const TqvUnionBarAlignPause&) = delete;
    TqvUnionBarAlignPause& operator=(const TqvUnionBarAlignPause&) = delete;
    ~TqvUnionBarAlignPause() {
        if (fBar)
            fBar->EnableAlign();
    }

private:
    IqvUnionNavBar* fBar;
};

} // namespace

void qvAnswerUnionBarDrag(QWidget* ATarget, QDragMoveEvent* AEvent) {
    if (AcceptsBarDrag(ATarget, AEvent->mimeData()))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void qvDropOnUnionBar(QWidget* ATarget, QDropEvent* AEvent) {
    if (!AcceptsBarDrag(ATarget, AEvent->mimeData())) {
        AEvent->ignore();
        return;
    }
    AEvent->acceptProposedAction();
    // Both items are copied by value before the model changes. The casts need no null test here,
    // since AcceptsBarDrag has just passed.
    const TqvUnionBarItem target = dynamic_cast<IqvUnionBarDragItem*>(ATarget)->BarItem();
    const TqvUnionBarItem source = BarDragData(AEvent->mimeData())->Item();
    // Declared outside the try block, so alignment resumes only after a failure has been handled.
    // It keeps the bar itself, so ending the pause does not go through ATarget.
    TqvUnionBarAlignPause pause(ATarget->parentWidget());
    // A refused regrouping must not escape into the drag source's event loop.
    try {
        qvUnionBarDrop(target, source);
    } catch (...) {
        qvHandleException(std::current_exception());
    }
}

// ---- starting a drag ----

void TqvUnionBarDragStart::Pressed(const QPoint& APoint) {
    // The point is in the control's own coordinates, as are those passed to Moved, so the two can
    // be subtracted.
    fPending = true;
    fDownPos = APoint;
}

bool TqvUnionBarDragStart::Moved(QWidget* AControl, const QPoint& APoint,
                                 Qt::MouseButtons AButtons) {
    if (!fPending || !AButtons.testFlag(Qt::LeftButton))
        return false;
    const QPoint distance = APoint - fDownPos;
    // Each axis is measured alone and must exceed the threshold. With a threshold of 4, a move of
    // (4, 4) stays a click while (5, 0) starts the drag.
    if (std::abs(distance.x()) <= fThreshold && std::abs(distance.y()) <= fThreshold)
        return false;
    // Cleared before the drag runs, so another drag needs a new press.
    fPending = false;
    // A drop may free the dragged control's model object while the drag still runs; the
    // component keeps the control until the drag has returned.
    auto* item = dynamic_cast<IqvUnionBarDragItem*>(AControl);
    // Looked up before the drag and kept in a local: afterwards the item's model object may be
    // gone, and the control must be released at the same site that was told to keep it.
    IqvQueryBuilderSite* site = item ? SiteOf(item->BarItem().Query) : nullptr;
    if (site)
        site->AddControlToKeep(AControl);
    auto* drag = new QDrag(AControl);
    drag->setMimeData(new TqvUnionBarDragData(AControl));
    // Blocks in a nested event loop until the drop or cancellation, so the target's drop handler
    // has already run when it returns. No field of this object is read after it.
    drag->exec(Qt::MoveAction);
    if (site)
        site->RemoveControlToKeep(AControl);
    // True means that a drag ran, even when it was cancelled or refused.
    return true;
}

// ---- union button ----

TqvUnionButton::TqvUnionButton(TqvUnionSubQuery* AUnionSubQuery, QWidget* AParent)
    : TqvUnionBarDragControl<QToolButton>(AParent, kButtonDragThreshold)
    , fUnionSubQuery(AUnionSubQuery) {
    // The checked state is more than a look: CanStartDrag reads it, so only a button that is down
    // can be dragged.
    setCheckable(true);
    // Qt must not move the focus on a click, because mousePressEvent asks for it through
    // qvTakeFocusForPress and stops when that is refused.
    setFocusPolicy(Qt::NoFocus);
    setFont(UnionBarFont(UnionButtonFontSize()));
    setText(qvAstMessage(kqvQBUnionButtonCaption));
    setFixedSize(kUnionButtonSize, kUnionButtonSize);
}

// Out of line: the watch needs the complete model class.
TqvUnionButton::~TqvUnionButton() = default;

void TqvUnionButton::UpdateFromOwner(TqvQueryBuilderControlOwner*) {}

// Changes only the look of the buttons and leaves the active part alone; ActivatePart does the
// model side. Releasing a button does not touch its neighbours.
void TqvUnionButton::SetDown(bool ADown) {
    setChecked(ADown);
    if (!ADown || !parentWidget())
        return;
    // The buttons of one bar release each other.
    for (auto* button :
         parentWidget()->findChildren<TqvUnionButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button != this)
            button->setChecked(false);
}

TqvUnionBarItem TqvUnionButton::BarItem() const {
    return {ubrButton, fUnionSubQuery};
}

// Does nothing for a freed part, one without a sub-query, or the part that is already active, so
// repeated presses do not set it again.
void TqvUnionButton::ActivatePart() {
    TqvUnionSubQuery* part = fUnionSubQuery;
    TqvSubQuery* subQuery = part ? part->RootQuery() : nullptr;
    if (!subQuery || subQuery->ActiveUnionSubquery() == part)
        return;
    TqvLogHelper& log = part->Log();
    // Tested first so that the caption and SQL text are not built when nobody logs them.
    if (log.IsActive())
        log.Debug(QStringLiteral("Query(%s).SetActiveUnion: Union = %d, \"%s\""),
                  {subQuery->Caption(), int(subQuery->PlainUnionSubQueries().indexOf(part)),
                   part->SQL()});
    subQuery->SetActiveUnionSubquery(part);
}

void TqvUnionButton::mousePressEvent(QMouseEvent* AEvent) {
    if (!fUnionSubQuery || !qvTakeFocusForPress(SiteOf(fUnionSubQuery), this))
        return;
    // Only the left button acts, and it is handled here alone: Qt's own toggling would
    // release the button on the second press.
    if (AEvent->button() != Qt::LeftButton)
        return;
    // The part is activated on the press; the press stays pending for a drag.
    SetDown(true);
    // Comes after SetDown, so the button is down and can be dragged even when the part was active
    // already and this call returns early.
    ActivatePart();
    Drag().Pressed(AEvent->position().toPoint());
}

// Qt delivers this in place of the second press, so the first press has already activated the part
// and no new drag becomes pending.
void TqvUnionButton::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    if (fUnionSubQuery && AEvent->button() == Qt::LeftButton)
        fUnionSubQuery->EditPropsHandler(nullptr);
}

void TqvUnionButton::contextMenuEvent(QContextMenuEvent* AEvent) {
    if (fUnionSubQuery)
        PopupModelMenu(fUnionSubQuery->GetPopupMenu(this), AEvent->globalPos());
}

// ---- brackets ----

TqvBracket::TqvBracket(TqvUnionGroup* AGroup, TqvUnionBarRole ARole, QWidget* AParent)
    : TqvUnionBarDragControl<QLabel>(AParent, QApplication::startDragDistance())
    , fQuery(AGroup)
    , fRole(ARole) {
    setAlignment(Qt::AlignCenter);
    setFixedWidth(kBracketWidth);
    setFont(UnionBarFont(kBracketFontSize));
    // Keeps the bracket characters from being mirrored in a right-to-left layout, where "(" would
    // be drawn as ")".
    setLayoutDirection(Qt::LeftToRight);
    setText(ARole == ubrLeftBracket ? QStringLiteral("(") : QStringLiteral(")"));
}

TqvBracket::~TqvBracket() = default;

void TqvBracket::UpdateFromOwner(TqvQueryBuilderControlOwner*) {}

TqvUnionBarItem TqvBracket::BarItem() const {
    return {fRole, fQuery};
}

// Only records the press for a drag. Unlike a part button, a bracket neither takes the focus nor
// activates anything.
void TqvBracket::mousePressEvent(QMouseEvent* AEvent) {
    if (fQuery && AEvent->button() == Qt::LeftButton)
        Drag().Pressed(AEvent->position().toPoint());
}

void TqvBracket::contextMenuEvent(QContextMenuEvent* AEvent) {
    if (!fQuery)
        return;
    PopupModelMenu(fRole == ubrLeftBracket ? fQuery->LeftBracketPopupMenu(this)
                                           : fQuery->RightBracketPopupMenu(this),
                   AEvent->globalPos());
}

// ---- union operator ----

TqvUnionOperator::TqvUnionOperator(TqvQueryBase* AQuery, QWidget* AParent)
    : QWidget(AParent)
    , fQueryBase(AQuery)
    , fUnionOperator(QStringLiteral("union")) {
    setFont(UnionBarFont(kBracketFontSize));
    // The font has to be set before this, as it determines the square's side: a font height of 20
    // gives 19 by 19 pixels.
    const int side = QFontMetrics(font()).height() - 1;
    setFixedSize(side, side);
    UpdateCaptionAndHint();
}

TqvUnionOperator::~TqvUnionOperator() = default;

IqvQueryBuilderSite* TqvUnionOperator::Site() const {
    return SiteOf(fQueryBase);
}

// The size is fixed in the constructor, so the current size is also the one the bar should plan
// with.
QSize TqvUnionOperator::sizeHint() const {
    return size();
}

void TqvUnionOperator::UpdateFromOwner(TqvQueryBuilderControlOwner*) {}

void TqvUnionOperator::SetUnionOperator(const QString& AUnionOperator) {
    fUnionOperator = AUnionOperator.isEmpty() ? QStringLiteral("union") : AUnionOperator;
    UpdateCaptionAndHint();
}

void TqvUnionOperator::SetUnionAll(bool AAll) {
    fAll = AAll;
    UpdateCaptionAndHint();
}

// "EXCEPT" with ALL gives the caption "ea" and the hint "except all"; "UNION" without it gives "u"
// and "union". The bar is then realigned, if the parent is one.
void TqvUnionOperator::UpdateCaptionAndHint() {
    fCaption = fUnionOperator.left(1).toLower() + (fAll ? QStringLiteral("a") : QString());
    setToolTip(fUnionOperator.toLower() + (fAll ? QStringLiteral(" all") : QString()));
    if (auto* bar = dynamic_cast<IqvUnionNavBar*>(parentWidget()))
        bar->Realign();
    update();
}

void TqvUnionOperator::paintEvent(QPaintEvent*) {
    if (!fQueryBase)
        return;
    QPainter painter(this);
    const TqvBaseSyntaxProvider* provider = fQueryBase->SQLContext()->SyntaxProvider();
    // The picture follows the operator stored in the model, not fUnionOperator, which only feeds
    // the caption and hint. Without a dialect or a picture, a plain frame is drawn.
    const QPixmap* icon =
        provider ? GetUnionOperatorIcon(fQueryBase->UnionOperatorFull()) : nullptr;
    if (!icon) {
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so without
        // this cut the right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    // Fitting changes the pixmap it is given, so it works on a copy and the looked-up picture
    // stays as it is.
    QPixmap fitted = *icon;
    FitBitmapToBox(fitted, width(), height(), Qt::transparent);
    painter.drawPixmap(0, 0, fitted);
}

void TqvUnionOperator::mousePressEvent(QMouseEvent* AEvent) {
    if (fQueryBase && qvTakeFocusForPress(Site(), this))
        QWidget::mousePressEvent(AEvent);
}

void TqvUnionOperator::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (!fQueryBase || !qvTakeFocusForPress(Site(), this))
        return;
    QWidget::mouseReleaseEvent(AEvent);
    // Only a plain left click opens the menu here; the right button arrives through
    // contextMenuEvent, and a click with a modifier key opens nothing.
    if (AEvent->button() == Qt::LeftButton && AEvent->modifiers() == Qt::NoModifier)
        PopupModelMenu(BuildPopupMenu(), AEvent->globalPosition().toPoint());
}

void TqvUnionOperator::contextMenuEvent(QContextMenuEvent* AEvent) {
    PopupModelMenu(BuildPopupMenu(), AEvent->globalPos());
}

QObject* TqvUnionOperator::BuildPopupMenu() {
    IqvQueryBuilderSite* site = Site();
    const TqvBaseSyntaxProvider* provider =
        fQueryBase ? fQueryBase->SQLContext()->SyntaxProvider() : nullptr;
    // Without a dialect there are no operators to offer.
    if (!site || !provider)
        return nullptr;
    QStringList operators;
    provider->GetUnionOperatorsList(&operators);
    const QString current = fQueryBase->UnionOperatorFull().toUpper();
    // The menu is the component's shared one, so entries of its previous use must go before the
    // operators are added.
    site->ClearPopupMenu();
    for (const QString& unionOperator : std::as_const(operators)) {
        TqvMenuItemOptions options;
        // Both sides are compared in upper case, so "Union All" from the dialect still checks the
        // entry for "UNION ALL".
        options.Checked = unionOperator.toUpper() == current;
        site->AddPopupMenuItem(
            nullptr, unionOperator,
            TqvMenuClickEvent(fQueryBase.get(), &TqvQueryBase::UnionOperatorMenuClick), options,
            nullptr);
    }
    // Called once the operators are in place, so that it works on the complete menu.
    site->DoValidatePopupMenu(fQueryBase, this);
    return site->PopupMenu();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_union_bar_controls.cpp"
