/*
 * Builds, measures and lays out a row of controls whose order comes from walking the sub-query's
 * tree of union parts and nested groups. The model hands out the controls, made on request by
 * qvCreateUnionBarControl, and the bar reads the row afresh for each measurement or layout instead
 * of keeping a list. Measuring and layout first refresh the operators' visibility, since that
 * changes the row. A counter and a flag keep these steps from setting off further layouts:
 * fAlignDisabled while changes are under way, fAligning while the row is being placed. Realign
 * also asks the page to place the bar again, but a resize only lays out the row.
 */
#include "widgets/unions/union_nav_bar.h"

#include "core/foundation/log_helper.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/sub_query.h"
#include "model/union_group.h"
#include "model/union_sub_query.h"
#include "widgets/application.h"
#include "widgets/base/bitmaps.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/resources/builder_images.h"
#include "widgets/unions/union_bar_controls.h"

#include <QIcon>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The add button's size, as it stands, and its glyph's share of the font height.
constexpr int kAddUnionButtonSize = 17;
constexpr double kAddGlyphFontShare = 0.64;
// The room before the row, and between the row and the add button.
constexpr int kRowLead = 3;
constexpr int kAddButtonGap = 1;
// The bar is a fifth higher than its highest button or operator.
constexpr int kHeightShareBeyondControls = 5;

// Brackets are told apart because they take the bar's height in AlignRow and so must not help to
// decide it in GetPreferredHeight.
bool IsBracket(const QWidget* AControl) {
    return qobject_cast<const TqvBracket*>(AControl) != nullptr;
}

// Walks the group depth first, so a nested group's row lands between its two brackets. For a part
// A followed by a group holding B, the row is A's operator, A's button, the group's operator, left
// bracket, B's operator, B's button, right bracket.
void CollectRow(TqvUnionGroup* AGroup, QList<QWidget*>& ARow) {
    // A control not made yet is null, and qobject_cast passes null through, so it is skipped here.
    const auto add = [&ARow](QObject* AControl) {
        if (auto* widget = qobject_cast<QWidget*>(AControl))
            ARow.append(widget);
    };
    for (int i = 0; i < AGroup->Count(); ++i) {
        TqvQueryBase* item = AGroup->GetItems(i);
        add(item->UnionOperatorControl());
        if (auto* part = dynamic_cast<TqvUnionSubQuery*>(item)) {
            add(part->UnionButton());
        } else if (auto* group = dynamic_cast<TqvUnionGroup*>(item)) {
            add(group->LeftBracket());
            CollectRow(group, ARow);
            add(group->RightBracket());
        }
    }
}

} // namespace

TqvUnionNavBar::TqvUnionNavBar(TqvQueryTabSheet* AQueryTabSheet)
    : TqvPanel(AQueryTabSheet)
    , fQueryTabSheet(AQueryTabSheet)
    , fAddUnionButton(new QToolButton(this)) {
    fAddUnionButton->setFixedSize(kAddUnionButtonSize, kAddUnionButtonSize);
    // A click must not take the keyboard focus from the control that has it.
    fAddUnionButton->setFocusPolicy(Qt::NoFocus);
    fAddUnionButton->setAutoRaise(true);
    // Rounded down to whole pixels: a font height of 16 gives 10.24, so a glyph side of 10.
    const int glyphSide = int(std::floor(std::abs(fontMetrics().height()) * kAddGlyphFontShare));
    QPixmap glyph = qvBuilderBitmap(bbUnionAdd);
    FitBitmapToBox(glyph, glyphSide, glyphSide, Qt::transparent);
    fAddUnionButton->setIcon(QIcon(glyph));
    fAddUnionButton->setIconSize(QSize(glyphSide, glyphSide));
    // Decided once: by the dialect in use when the page is made, or by the first one set.
    DecideAddButton();
    connect(fAddUnionButton, &QToolButton::clicked, this, [this] {
        // A dialect that refuses the part must not escape into the event loop.
        try {
            AddNewUnion();
        } catch (...) {
            qvHandleException(std::current_exception());
        }
    });
}

// Until a provider is found the button stays disabled and the next call tries again. After that
// the answer is kept, even if the provider changes.
void TqvUnionNavBar::DecideAddButton() {
    if (fAddButtonDecided)
        return;
    TqvSubQuery* subQuery = fQueryTabSheet ? fQueryTabSheet->Query() : nullptr;
    const TqvBaseSyntaxProvider* provider =
        subQuery ? subQuery->SQLContext()->SyntaxProvider() : nullptr;
    fAddButtonDecided = provider != nullptr;
    // The main query and nested sub-queries are asked about separately, as a dialect may allow
    // unions in one and not in the other.
    fAddUnionButton->setEnabled(provider &&
                                (subQuery->IsMainQuery() ? provider->IsSupportUnions()
                                                         : provider->IsSupportSubQueryUnions()));
}

// Needs a page that already has its sub-query.
void TqvUnionNavBar::AddNewUnion() {
    TqvSubQuery* subQuery = fQueryTabSheet->Query();
    TqvLogHelper& log = subQuery->Log();
    if (log.IsActive())
        log.Debug(QStringLiteral("Query(%s).AddNewUnion"), {subQuery->Caption()});
    TqvUnionSubQuery* active = subQuery->ActiveUnionSubquery();
    // With no active part, or one without a parent group, the new part goes to the sub-query
    // itself, which is the outermost group.
    TqvUnionGroup* group = active && active->ParentQuery() ? active->ParentQuery() : subQuery;
    TqvUnionSubQuery* added = nullptr;
    {
        // The scope spans both the adding and the activation, so they belong to one model update;
        // it ends with the inner braces.
        TqvModelUpdateScope groupUpdate(group, QStringLiteral("AddNewUnion"));
        added = group->Add();
        // When the group adds nothing, the active part stays as it was.
        if (added)
            subQuery->SetActiveUnionSubquery(added);
    }
}

QList<QWidget*> TqvUnionNavBar::RowControls() const {
    QList<QWidget*> row;
    if (fQueryTabSheet && fQueryTabSheet->Query())
        CollectRow(fQueryTabSheet->Query(), row);
    return row;
}

// The add button is not in this list; callers deal with it after the row.
QList<QWidget*> TqvUnionNavBar::VisibleControls() const {
    QList<QWidget*> controls;
    // isHidden is asked instead of isVisible, which is also false while the bar itself is not
    // shown and would make the row measure as empty. Controls placed on another parent take no
    // room here.
    for (QWidget* control : RowControls())
        if (control->parentWidget() == this && !control->isHidden())
            controls.append(control);
    return controls;
}

void TqvUnionNavBar::UpdateOperatorControls() {
    if (!fQueryTabSheet || !fQueryTabSheet->Query())
        return;
    // Showing or hiding an operator may call back into Realign. The raised counter makes such
    // calls return at once, so no layout runs on a half-updated row.
    ++fAlignDisabled;
    for (TqvQueryBase* item : qvCollectUnionItems(fQueryTabSheet->Query()))
        item->UpdateUnionOperatorControl();
    --fAlignDisabled;
}

// An empty row still needs the lead and the add button: 3 + 17 + 1 = 21.
int TqvUnionNavBar::GetPreferredWidth() {
    UpdateOperatorControls();
    int width = kRowLead;
    for (QWidget* control : VisibleControls())
        width += control->width();
    if (!fAddUnionButton->isHidden())
        width += fAddUnionButton->width() + kAddButtonGap;
    return width;
}

// The extra fifth is a whole-number division: a highest control of 17 gives 17 + 3 = 20, one of 24
// gives 24 + 4 = 28.
int TqvUnionNavBar::GetPreferredHeight() {
    UpdateOperatorControls();
    int highest = fAddUnionButton->isHidden() ? 0 : fAddUnionButton->height();
    // Brackets are as high as the bar after a layout. Counting them would make the bar grow by a
    // fifth at each measurement.
    for (QWidget* control : VisibleControls())
        if (!IsBracket(control))
            highest = std::max(highest, control->height());
    return highest + highest / kHeightShareBeyondControls;
}

// The const is cast away because measuring refreshes the operator controls first.
QSize TqvUnionNavBar::sizeHint() const {
    auto* self = const_cast<TqvUnionNavBar*>(this);
    return QSize(self->GetPreferredWidth(), self->GetPreferredHeight());
}

void TqvUnionNavBar::AlignRow() {
    // Moving or resizing a control can lead back here, so a nested call leaves the work to the one
    // in progress.
    if (fAlignDisabled > 0 || fAligning)
        return;
    fAligning = true;
    UpdateOperatorControls();
    QRect area = contentsRect();
    // Places one control at the left edge of the free area, then moves that edge past it. Brackets
    // keep their width and take the full height. Others are centred one pixel low: a height of 21
    // in a bar of 30 starts at 4 + 1 = 5 from the top.
    const auto place = [&area](QWidget* AControl) {
        const int height = area.height();
        if (IsBracket(AControl))
            AControl->setGeometry(area.left(), area.top(), AControl->width(), height);
        else
            AControl->move(area.left(), area.top() + (height - AControl->height()) / 2 + 1);
        area.setLeft(area.left() + AControl->width());
    };
    for (QWidget* control : VisibleControls())
        place(control);
    if (!fAddUnionButton->isHidden()) {
        area.setLeft(area.left() + kAddButtonGap);
        place(fAddUnionButton);
    }
    fAligning = false;
}

void TqvUnionNavBar::Realign() {
    if (fAlignDisabled > 0)
        return;
    AlignRow();
    // The row's width changes with it: the page places the bar at its new size.
    if (fQueryTabSheet && !fAligning)
        fQueryTabSheet->PlaceUnionNavBar();
}

void TqvUnionNavBar::DisableAlign() {
    ++fAlignDisabled;
}

// Calls nest, and the one that brings the counter to zero does the layout put off meanwhile. After
// two disables the first enable does nothing and the second realigns. An enable without a disable
// is ignored.
void TqvUnionNavBar::EnableAlign() {
    if (fAlignDisabled > 0 && --fAlignDisabled == 0)
        Realign();
}

void TqvUnionNavBar::resizeEvent(QResizeEvent* AEvent) {
    TqvPanel::resizeEvent(AEvent);
    // Not Realign: that would ask the page to place the bar again from within its own resize.
    AlignRow();
}

QObject* qvCreateUnionBarControl(TqvControlKind AKind, TqvQueryBuilderControlOwner* AOwner) {
    // The bar is reached from the owner through its root query and that query's page. A missing
    // link anywhere on the way gives null.
    auto* query = dynamic_cast<TqvQueryBase*>(AOwner);
    TqvSubQuery* subQuery = query ? query->RootQuery() : nullptr;
    auto* sheet = subQuery ? qobject_cast<TqvQueryTabSheet*>(subQuery->QueryPage()) : nullptr;
    auto* bar = sheet ? qobject_cast<TqvUnionNavBar*>(sheet->UnionNavBar()) : nullptr;
    if (!bar)
        return nullptr;
    QWidget* control = nullptr;
    switch (AKind) {
    case ckUnionButton:
        // The kind must fit the owner: a button needs a union part and a bracket needs a group,
        // otherwise the result is null. An operator is made for either.
        if (auto* part = dynamic_cast<TqvUnionSubQuery*>(query))
            control = new TqvUnionButton(part, bar);
        break;
    case ckUnionOperator:
        control = new TqvUnionOperator(query, bar);
        break;
    case ckLeftBracket:
        if (auto* group = dynamic_cast<TqvUnionGroup*>(query))
            control = new TqvLeftBracket(group, bar);
        break;
    case ckRightBracket:
        if (auto* group = dynamic_cast<TqvUnionGroup*>(query))
            control = new TqvRightBracket(group, bar);
        break;
    default:
        break;
    }
    return control;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_union_nav_bar.cpp"
