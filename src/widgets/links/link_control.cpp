/*
 * Keeps the line widget of a link in step with the model and turns mouse, menu and key input into
 * changes to that link. UpdateLinkGeometry turns the two joined field rows into the widget's
 * bounds and a polyline in its own coordinates; paintEvent and HitsLine both read that polyline,
 * so what is drawn and what can be hit agree. Mouse input arrives through the ByPane methods and
 * BuildPopupMenu, because the widget receives no mouse events itself. The link is held by a watch
 * that can turn null, so it is tested, directly or through Site, before use.
 */
#include "widgets/links/link_control.h"

#include "core/foundation/log_helper.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "model/edit_messages.h"
#include "model/link.h"
#include "model/union_sub_query.h"
#include "platform/runtime/format.h"
#include "widgets/design/builder_focus.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/design_pane_factory.h"
#include "widgets/links/link_messages.h"
#include "widgets/links/link_painter.h"
#include "widgets/links/link_painter_registry.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The box of a datasource that can show a line end now; null otherwise.
TqvQueryBuilderDataSourceControl* LinkEndBox(TqvDatasource* ADatasource) {
    // ControlsCreated is asked before DSControl, so a datasource whose box is not made yet gives
    // null, as does one being torn down. UpdateLinkGeometry then leaves the line where it was.
    if (!ADatasource || !ADatasource->ControlsCreated() || ADatasource->IsDestroying())
        return nullptr;
    auto* box = qobject_cast<TqvQueryBuilderDataSourceControl*>(ADatasource->DSControl());
    // The box is tested as well as the datasource, since either can be on its way out first.
    return box && !box->IsDestroying() ? box : nullptr;
}

// The field row of a box widened to the box's outer edges, in APane coordinates.
TqvLinkEndRect LinkEndRect(TqvDatasource* ADatasource, const TSQLQualifiedName* AField,
                           TqvQueryBuilderDataSourceControl* ABox, QWidget* APane) {
    // The row is relative to the box's client area; adding that area's corner makes it relative to
    // the box's outer corner, which is what origin measures.
    const QRect row = ADatasource->CalcFieldRect(AField).translated(ABox->ClientRect().topLeft());
    // Both corners are taken in window coordinates and subtracted, so neither widget has to be the
    // other's parent, but they must share a window. A box at (300, 120) and a pane at (200, 50)
    // give (100, 70).
    const QPoint origin =
        ABox->mapTo(ABox->window(), QPoint(0, 0)) - APane->mapTo(APane->window(), QPoint(0, 0));
    TqvLinkEndRect rect;
    rect.Left = origin.x();
    rect.Right = origin.x() + ABox->width();
    rect.Top = origin.y() + row.top();
    // Top plus height, not QRect::bottom(), which is one less: a row 18 high starting at 40 ends
    // at 58 here.
    rect.Bottom = rect.Top + row.height();
    return rect;
}

} // namespace

TqvQueryBuilderLinkControl::TqvQueryBuilderLinkControl(TqvLink* ALink, QWidget* AParent)
    : QWidget(AParent)
    , fLink(ALink) {
    // The pane hit-tests the line and hands the mouse on; everything else falls through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The Tab key does not stop on lines. Clicks pass through the widget, so the focus is given by
    // PressedByPane and not by Qt's own click handling.
    setFocusPolicy(Qt::ClickFocus);
    // Boxes always lie above the lines.
    lower();
}

// Out of line: the watch needs the complete model class.
TqvQueryBuilderLinkControl::~TqvQueryBuilderLinkControl() = default;

IqvQueryBuilderSite* TqvQueryBuilderLinkControl::Site() const {
    return fLink ? dynamic_cast<IqvQueryBuilderSite*>(fLink->QueryBuilder()) : nullptr;
}

bool TqvQueryBuilderLinkControl::IsManipulationDenied() const {
    IqvQueryBuilderSite* site = Site();
    // A missing site or missing options count as denied. A false answer therefore also proves that
    // the link and its site exist, which keyPressEvent relies on before it calls DeleteByKey.
    return !site || !site->GetLinkOptions() ||
           site->GetLinkOptions()->LinkManipulations() == lmDeny;
}

// ---- geometry ----

void TqvQueryBuilderLinkControl::UpdateFromOwner(TqvQueryBuilderControlOwner*) {
    UpdateLinkGeometry();
    Invalidate();
}

void TqvQueryBuilderLinkControl::UpdateLinkGeometry() {
    if (!fLink || !parentWidget())
        return;
    // Comes before the boxes are looked up, so a changed link is repainted even when one end has
    // no box and the geometry stays as it is.
    update();
    TqvDatasource* right = fLink->RightDatasource();
    TqvDatasource* left = fLink->LeftDatasource();
    TqvQueryBuilderDataSourceControl* rightBox = LinkEndBox(right);
    TqvQueryBuilderDataSourceControl* leftBox = LinkEndBox(left);
    if (!rightBox || !leftBox)
        return;
    QWidget* pane = parentWidget();
    const TqvLinkGeometry geometry = qvCalcLinkGeometry(
        LinkEndRect(left, fLink->LeftField(), leftBox, pane),
        LinkEndRect(right, fLink->RightField(), rightBox, pane), qvScaledLinkGeometryMetrics());
    fFirstSide = geometry.FirstSide;
    fSecondSide = geometry.SecondSide;
    // The points count from the top left corner of Bounds, so the line and the widget's geometry
    // must change together; otherwise drawing and hit test would shift.
    fLine = geometry.Line;
    setGeometry(geometry.Bounds);
    // The bounds can stay equal while the line inside them changes: two rows that trade heights
    // turn the slope round within the same rectangle.
    update();
}

void TqvQueryBuilderLinkControl::Invalidate() {
    update();
}

bool TqvQueryBuilderLinkControl::HitsLine(const QPoint& AParentPoint) const {
    // A hidden line is never hit. Subtracting pos() brings the point into the line's coordinates:
    // with the widget at (92, 20), the point (150, 60) becomes (58, 40). Index 0 is a valid
    // segment, hence the test against zero.
    return isVisible() && qvLinkHitTest(fLine, AParentPoint - pos()) >= 0;
}

// ---- painting ----

void TqvQueryBuilderLinkControl::paintEvent(QPaintEvent*) {
    if (!fLink)
        return;
    IqvQueryBuilderSite* site = Site();
    const TqvQueryBuilderLinkPainter* painter = site ? site->LinkPainter() : nullptr;
    if (!painter)
        painter = &qvDefaultLinkPainter();
    QPainter canvas(this);
    painter->PaintLink(canvas, fLine, hasFocus(), fFirstSide, fSecondSide, *fLink);
}

void TqvQueryBuilderLinkControl::focusInEvent(QFocusEvent* AEvent) {
    QWidget::focusInEvent(AEvent);
    update();
}

void TqvQueryBuilderLinkControl::focusOutEvent(QFocusEvent* AEvent) {
    QWidget::focusOutEvent(AEvent);
    update();
}

// ---- mouse, as the pane hands it on ----

bool TqvQueryBuilderLinkControl::PressedByPane() {
    return fLink && qvTakeFocusForPress(Site(), this);
}

void TqvQueryBuilderLinkControl::DoubleClickedByPane() {
    if (!fLink || IsManipulationDenied())
        return;
    TqvLink* link = fLink;
    link->EditProps(poMainFormCenter);
    // The watch turns null once the link is being freed, so comparing it with the copy shows
    // whether the link outlived the dialog. This must be tested first, before link is read.
    if (fLink == link && !link->LinkExpression())
        link->Free();
}

// ---- menu ----

bool TqvQueryBuilderLinkControl::OffersOuterToggles() const {
    // Outside FROM, an outer join needs a dialect's own notation, such as Oracle's (+) or
    // Transact-SQL's *=, so without a dialect the toggles are left out. The caller must have made
    // sure that the link exists.
    if (fLink->Place() == lpFrom)
        return true;
    const TqvBaseSyntaxProvider* provider = fLink->SQLContext()->SyntaxProvider();
    return provider && (provider->IsSupportOracleJoins() || provider->IsSupportTransactSQLJoins());
}

QObject* TqvQueryBuilderLinkControl::BuildPopupMenu() {
    IqvQueryBuilderSite* site = Site();
    // A site can only be reached through a live link, so the code below uses fLink without testing
    // it again.
    if (!site || IsManipulationDenied())
        return nullptr;
    // The menu belongs to the component and is filled anew for this link, so earlier items have to
    // go first.
    site->ClearPopupMenu();
    // Remove and Edit are bound to the link itself, through its control owner base, while the
    // toggles are bound to this widget.
    TqvQueryBuilderControlOwner* owner = fLink;
    site->AddPopupMenuItem(nullptr, qvAstMessage(kqvQBRemove),
                           TqvMenuClickEvent(owner, &TqvQueryBuilderControlOwner::RemoveHandler),
                           {}, nullptr);
    site->AddPopupMenuSeparator(nullptr, {});
    if (OffersOuterToggles()) {
        const QString format = qvAstMessage(kqvQBSelectAllRowsFrom);
        const auto addToggle = [&](TqvDatasource* ADatasource, TqvQueryBuilderLinkSideType AType,
                                   void (TqvQueryBuilderLinkControl::*AOnClick)(IqvMenuItem*)) {
            TqvMenuItemOptions options;
            // The check mark shows the present state, so clicking a checked item turns that side
            // back to inner.
            options.Checked = AType == ltOuter;
            site->AddPopupMenuItem(
                nullptr, qvFormat(format, {ADatasource ? ADatasource->Caption() : QString()}),
                TqvMenuClickEvent(this, AOnClick), options, nullptr);
        };
        addToggle(fLink->LeftDatasource(), fLink->LeftType(),
                  &TqvQueryBuilderLinkControl::ToggleLeftOuterClick);
        addToggle(fLink->RightDatasource(), fLink->RightType(),
                  &TqvQueryBuilderLinkControl::ToggleRightOuterClick);
        site->AddPopupMenuSeparator(nullptr, {});
    }
    TqvMenuItemOptions properties;
    properties.Default = true;
    site->AddPopupMenuItem(nullptr, qvAstMessage(kqvQBEdit),
                           TqvMenuClickEvent(owner, &TqvQueryBuilderControlOwner::EditPropsHandler),
                           properties, nullptr);
    // Runs after the last item is added, so that it works on the whole menu.
    site->DoValidatePopupMenu(fLink, this);
    return site->PopupMenu();
}

void TqvQueryBuilderLinkControl::ToggleLeftOuterClick(IqvMenuItem*) {
    ToggleLeftOuter();
}

void TqvQueryBuilderLinkControl::ToggleRightOuterClick(IqvMenuItem*) {
    ToggleRightOuter();
}

void TqvQueryBuilderLinkControl::ToggleLeftOuter() {
    ToggleOuter(true);
}

void TqvQueryBuilderLinkControl::ToggleRightOuter() {
    ToggleOuter(false);
}

void TqvQueryBuilderLinkControl::ToggleOuter(bool ALeft) {
    if (!fLink)
        return;
    TqvLink* link = fLink;
    const auto setType = [link](bool ALeftSide, TqvQueryBuilderLinkSideType AType) {
        if (ALeftSide)
            link->SetLeftType(AType);
        else
            link->SetRightType(AType);
    };
    // The scope lasts to the end of the method, so the changes to both sides and the notice to the
    // owner fall within one model update.
    TqvModelUpdateScope linkUpdate(link, QStringLiteral("ToggleOuter"));
    const TqvQueryBuilderLinkSideType current = ALeft ? link->LeftType() : link->RightType();
    if (current == ltOuter) {
        setType(ALeft, ltInner);
    } else {
        // Without a dialect nothing is refused: both sides may be outer.
        const TqvBaseSyntaxProvider* provider = link->SQLContext()->SyntaxProvider();
        // Two outer sides make a full join, which takes a dialect with both full and right joins.
        // Otherwise, if the right side is outer and the left is toggled on, the right becomes
        // inner. In WHERE the other side is reset whatever the dialect.
        const bool bothSidesOuter =
            provider && provider->IsSupportFullANSIJoin() && provider->IsSupportRightANSIJoin();
        // The other side is reset first, so the link does not pass through a state with two outer
        // sides that the dialect cannot express.
        if (link->Place() == lpWhere || (provider && !bothSidesOuter))
            setType(!ALeft, ltInner);
        setType(ALeft, ltOuter);
    }
    if (TqvDatasourceBase* owner = link->DatasourceOwner())
        owner->NotifySQLUpdated();
    update();
}

// ---- keyboard ----

void TqvQueryBuilderLinkControl::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() != Qt::Key_Delete) {
        QWidget::keyPressEvent(AEvent);
        return;
    }
    // Delete with a modifier or a mouse button held does nothing, and goes no further.
    AEvent->accept();
    // Denial is tested first because it also covers a missing link or site, which DeleteByKey uses
    // untested.
    if (IsManipulationDenied() || AEvent->modifiers() != Qt::NoModifier ||
        QApplication::mouseButtons() != Qt::NoButton)
        return;
    DeleteByKey();
}

void TqvQueryBuilderLinkControl::DeleteByKey() {
    TqvLink* link = fLink;
    TqvDatasourceGroup* group = link->DatasourceGroup();
    TqvUnionSubQuery* part = group ? group->ParentUnionSubQuery() : nullptr;
    // Asked while the link is still whole; a false answer keeps it.
    if (!Site()->DoLinkDeleting(part, link))
        return;
    TqvLogHelper& log = link->Log();
    if (log.IsActive())
        log.Debug(QStringLiteral("TqvLink(%p).Removing: Expression = \"%s\""),
                  {static_cast<const void*>(link), link->LinkExpressionString()});
    // Comes last, after the log has read the expression: link must not be touched from here on.
    link->Free();
}

QObject* qvCreateLinkControl(TqvQueryBuilderControlOwner* AOwner) {
    auto* link = dynamic_cast<TqvLink*>(AOwner);
    if (!link)
        return nullptr;
    TqvDatasourceGroup* group = link->DatasourceGroup();
    TqvQueryBuilderWorkArea* pane = qvDesignPaneOf(group ? group->ParentUnionSubQuery() : nullptr);
    if (!pane)
        return nullptr;
    // The viewport is the parent because the line's bounds and hit points are in its coordinates;
    // as Qt parent it also owns the widget.
    return new TqvQueryBuilderLinkControl(link, pane->viewport());
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_link_control.cpp"
