// The datasource box: its making, its contents, the field filter, the hidden-fields bar
// and collapsing.

#include "widgets/design/datasource_box.h"

#include "core/foundation/events.h"
#include "core/metadata/metadata_field.h"
#include "model/datasource.h"
#include "model/edit_messages.h"
#include "platform/runtime/format.h"
#include "widgets/base/align_layout.h"
#include "widgets/base/bitmaps.h"
#include "widgets/base/panel_base.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/design/design_messages.h"
#include "widgets/design/design_pane.h"
#include "widgets/design/fields_list.h"
#include "widgets/options/fields_list_options.h"
#include "widgets/query_builder_site.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Sizes at 96 dots per inch.
constexpr int kFilterPanelPadding = 5;
// Despite its name, this is the filter row's margin on all four sides and the spacing between its
// widgets.
constexpr int kFilterEditorTop = 2;
constexpr int kFilterImageSize = 16;
constexpr int kCollapseFilterBarHeight = 10;
constexpr int kFieldsHiddenBarHeight = 17;
constexpr int kCollapseExpandButtonHeight = 14;
constexpr int kMinBoxWidth = 64;

// A borderless bar button that stretches across the client area at a fixed, scaled height. It
// refuses the focus, so a click on it leaves the filter editor or the field list focused.
QToolButton* NewFlatButton(QWidget* AParent, const QString& AGlyph, int AHeight) {
    auto* button = new QToolButton(AParent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(LoadBitmapResource(AGlyph)));
    button->setFixedHeight(ScaleByScreenDPI(AHeight));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QLabel* NewImage(QWidget* AParent, const QString& AGlyph) {
    auto* image = new QLabel(AParent);
    image->setPixmap(LoadBitmapResource(AGlyph));
    image->setAlignment(Qt::AlignCenter);
    image->setFixedSize(ScaleByScreenDPI(kFilterImageSize), ScaleByScreenDPI(kFilterImageSize));
    return image;
}

// Turns the events of a watched widget that AMatches accepts into a call, and keeps them
// from the widget.
class TqvEventAction : public QObject {
public:
    using TqvEventTest = std::function<bool(const QEvent* AEvent)>;

    // AParent owns the filter object, because installEventFilter does not take ownership; the box
    // passes itself, so the filters are freed with it and their lambdas may capture the box.
    TqvEventAction(QObject* AParent, TqvEventTest AMatches, std::function<void()> AAction)
        : QObject(AParent)
        , fMatches(std::move(AMatches))
        , fAction(std::move(AAction)) {}

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (fMatches(AEvent)) {
            fAction();
            return true;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TqvEventTest fMatches;
    std::function<void()> fAction;
};

// Labels have no clicked signal, so the release of a mouse button over one stands in for it; which
// button was released is not checked.
bool IsClick(const QEvent* AEvent) {
    return AEvent->type() == QEvent::MouseButtonRelease;
}

// The type test must come first: the cast to QKeyEvent is valid only for key events.
bool IsEscape(const QEvent* AEvent) {
    return AEvent->type() == QEvent::KeyPress &&
           static_cast<const QKeyEvent*>(AEvent)->key() == Qt::Key_Escape;
}

} // namespace

// The order of construction matters: the client area and its layout must exist before the controls
// that go into them, and the options must be fetched before CreateBottomControls reads them. The
// datasource's query builder has to implement IqvQueryBuilderSite, since the constructor calls it
// through fSite.
TqvQueryBuilderDataSourceControl::TqvQueryBuilderDataSourceControl(TqvDatasource* ADataSource,
                                                                   QWidget* AParent)
    : QWidget(AParent)
    , fDataSource(ADataSource)
    , fSite(dynamic_cast<IqvQueryBuilderSite*>(ADataSource->QueryBuilder())) {
    hide();
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    fDataSource->OnDestroyEvent().AddHandler(
        TNotifyEvent(this, &TqvQueryBuilderDataSourceControl::DataSourceDestroying));

    fClient = new QWidget(this);
    fClientLayout = new TqvAlignLayout(fClient);
    CreateFilterControls();

    // A sibling of the box rather than its child, so it can lie outside the box's rectangle; for
    // that reason the destructor has to delete it explicitly.
    fLinkedObjectsToolbar = new TqvPanelBase(AParent);
    fLinkedObjectsToolbar->hide();
    fLinkedObjectsToolbar->setAutoFillBackground(true);
    fLinkedObjectsButton = new QToolButton(fLinkedObjectsToolbar);
    fLinkedObjectsButton->setAutoRaise(true);
    fLinkedObjectsButton->setFocusPolicy(Qt::NoFocus);
    fLinkedObjectsButton->setIcon(QIcon(LoadBitmapResource(QStringLiteral("QVQBLINK"))));
    fLinkedObjectsButton->setToolTip(qvAstMessage(kqvQBAddLinkedObject));
    connect(fLinkedObjectsButton, &QToolButton::clicked, this,
            &TqvQueryBuilderDataSourceControl::ShowLinkedObjectsMenu);

    fFieldsListOptions = fSite->FieldsListOptions();
    // The options object calls back into the box on each update, so this handler has to be removed
    // before the box goes; Unsubscribe does that.
    fFieldsListOptions->OnUpdated().AddHandler(
        TNotifyEvent(this, &TqvQueryBuilderDataSourceControl::FieldsListOptionsUpdated));

    fFieldsList = new TqvQueryBuilderDatasourceFieldsList(this);
    fClientLayout->AddWidget(fFieldsList, alClient);
    CreateBottomControls();

    setMinimumWidth(ScaleByScreenDPI(kMinBoxWidth));
    // Has to precede the resize, which takes its height from minimumHeight().
    UpdateMinHeight();
    resize(ScaleByScreenDPI(kMinBoxWidth), minimumHeight());
    fTunedWidth = ClientSize().width();
    fTunedHeight = ClientSize().height();
    connect(qApp, &QApplication::focusChanged, this,
            &TqvQueryBuilderDataSourceControl::FocusChanged);
}

TqvQueryBuilderDataSourceControl::~TqvQueryBuilderDataSourceControl() {
    // Does nothing more when the datasource went first, as DataSourceDestroying has then cleared
    // both pointers.
    Unsubscribe();
    // The pointer is null if the pane already deleted the toolbar with its other children, and
    // deleting null has no effect.
    delete fLinkedObjectsToolbar.data();
}

void TqvQueryBuilderDataSourceControl::CreateFilterControls() {
    fFilterPanel = new TqvPanelBase(fClient);
    fFilterPanel->hide();
    fFilterEditor = new QLineEdit(fFilterPanel);
    fFilterImage = NewImage(fFilterPanel, QStringLiteral("QVQBDATASOURCE_FILTER"));
    fClearFilterImage = NewImage(fFilterPanel, QStringLiteral("QVQBDATASOURCE_FILTER_CLEAR_GRAY"));
    auto* row = new QHBoxLayout(fFilterPanel);
    const int padding = ScaleByScreenDPI(kFilterEditorTop);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(padding);
    row->addWidget(fFilterImage);
    row->addWidget(fFilterEditor, 1);
    row->addWidget(fClearFilterImage);
    fFilterPanel->setFixedHeight(ScaleByScreenDPI(kFilterPanelPadding) +
                                 fFilterEditor->sizeHint().height());
    // Typing and code share one path: SetFilter writes back to the editor only a text that
    // differs, so the signal does not loop.
    connect(fFilterEditor, &QLineEdit::textChanged, this,
            [this](const QString& AText) { SetFilter(AText); });
    fFilterEditor->installEventFilter(
        new TqvEventAction(this, IsEscape, [this] { FilterEscape(); }));
    fClearFilterImage->installEventFilter(
        new TqvEventAction(this, IsClick, [this] { FilterEscape(); }));
    // The panel is added before its toggle bar, which puts it above the bar when both are aligned
    // to the top.
    fClientLayout->AddWidget(fFilterPanel, alTop);

    fCollapseFilterButton = NewFlatButton(fClient, QStringLiteral("QVQBDATASOURCE_FILTER_COLLAPSE"),
                                          kCollapseFilterBarHeight);
    fCollapseFilterButton->move(0, fFilterPanel->height());
    connect(fCollapseFilterButton, &QToolButton::clicked, this,
            [this] { SetFilterCollapsed(!fFilterCollapsed); });
    fClientLayout->AddWidget(fCollapseFilterButton, alTop);
}

// Builds the hidden-fields bar and the collapse/expand button. Needs fFieldsListOptions, which
// decides the button's edge and whether it shows.
void TqvQueryBuilderDataSourceControl::CreateBottomControls() {
    fFieldsHiddenPanel = new TqvPanelBase(fClient);
    fFieldsHiddenPanel->hide();
    fFieldsHiddenPanel->setFixedHeight(ScaleByScreenDPI(kFieldsHiddenBarHeight));
    fFieldsHiddenLabel = new QLabel(fFieldsHiddenPanel);
    fFieldsHiddenShowLabel = new QLabel(qvAstMessage(kqvQBFieldsShow), fFieldsHiddenPanel);
    fFieldsHiddenShowLabel->setStyleSheet(QStringLiteral("color: #0000ff"));
    QFont linkFont = fFieldsHiddenShowLabel->font();
    linkFont.setUnderline(true);
    fFieldsHiddenShowLabel->setFont(linkFont);
    fFieldsHiddenShowLabel->setCursor(Qt::PointingHandCursor);
    // A click on the underlined word turns hiding off, which refills the list, brings the hidden
    // count to 0 and so removes this bar.
    fFieldsHiddenShowLabel->installEventFilter(
        new TqvEventAction(this, IsClick, [this] { SetHideUnusedFields(false); }));
    auto* row = new QHBoxLayout(fFieldsHiddenPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(fFieldsHiddenLabel);
    row->addWidget(fFieldsHiddenShowLabel);
    row->addStretch(1);
    fClientLayout->AddWidget(fFieldsHiddenPanel, alBottom);

    fCollapseExpandButton = NewFlatButton(fClient, QStringLiteral("QVQBDATASOURCE_COLLAPSE"),
                                          kCollapseExpandButtonHeight);
    // The button only flips the state; SetCollapsed picks Collapse or Expand, and these change the
    // icon.
    connect(fCollapseExpandButton, &QToolButton::clicked, this,
            [this] { SetCollapsed(!fCollapsed); });
    fClientLayout->AddWidget(fCollapseExpandButton,
                             fFieldsListOptions->CollapseExpandButtonLocation());
    fCollapseExpandButton->setVisible(fFieldsListOptions->ShowCollapseExpandButton());
}

// ---- the datasource and the options ----

void TqvQueryBuilderDataSourceControl::DataSourceDestroying(TqvObject*) {
    // Must run while fDataSource is still set, since the handler is removed through that pointer.
    // Once it is null, the methods that test it return early.
    Unsubscribe();
    fDataSource = nullptr;
    HideLinkedObjectsToolbar();
}

// Can be called twice: the options pointer is cleared here and the datasource pointer by
// DataSourceDestroying, so the destructor's later call finds nothing left to remove.
void TqvQueryBuilderDataSourceControl::Unsubscribe() {
    if (fDataSource)
        fDataSource->OnDestroyEvent().RemoveHandler(
            TNotifyEvent(this, &TqvQueryBuilderDataSourceControl::DataSourceDestroying));
    if (fFieldsListOptions)
        fFieldsListOptions->OnUpdated().RemoveHandler(
            TNotifyEvent(this, &TqvQueryBuilderDataSourceControl::FieldsListOptionsUpdated));
    fFieldsListOptions = nullptr;
}

void TqvQueryBuilderDataSourceControl::FieldsListOptionsUpdated(TqvObject*) {
    if (!fDataSource)
        return;
    UpdateFromOwner(fDataSource);
    fDataSource->SortAndCustomizeFields();
    if (isVisible()) {
        update();
        // The list paints on its viewport, so updating the box alone would not schedule a repaint
        // of the rows.
        fFieldsList->viewport()->update();
    }
}

// The box is a child of the pane's viewport, so the pane is two levels up. The cast gives null
// when the grandparent is some other widget.
TqvQueryBuilderWorkArea* TqvQueryBuilderDataSourceControl::Pane() const {
    QWidget* viewport = parentWidget();
    return viewport ? qobject_cast<TqvQueryBuilderWorkArea*>(viewport->parentWidget()) : nullptr;
}

QWidget* TqvQueryBuilderDataSourceControl::FieldsHiddenBar() const {
    return fFieldsHiddenPanel;
}

QWidget* TqvQueryBuilderDataSourceControl::FilterPanel() const {
    return fFilterPanel;
}

QWidget* TqvQueryBuilderDataSourceControl::LinkedObjectsToolbar() const {
    return fLinkedObjectsToolbar;
}

// ---- the field list ----

void TqvQueryBuilderDataSourceControl::LoadFields(TqvBaseSQLContext*,
                                                  TqvMetadataFieldsList* AFields) {
    if (!fDataSource)
        return;
    // Held off until the rows are in, so that the list does not repaint for each one.
    fFieldsList->setUpdatesEnabled(false);
    fFieldsList->clear();
    // The asterisk row comes first and carries a null field. It is added before the filter is
    // looked at, so no filter text removes it.
    if (fSite->IsAsteriskItemVisible())
        fFieldsList->AddObject(QString(), nullptr);
    int hidden = 0;
    const QString filter = fFilter.toLower();
    const bool useAltNames = fSite->GetUseAltNames();
    // A null AFields ends the loop at once and leaves at most the asterisk row.
    for (int i = 0; AFields && i < AFields->Count(); ++i) {
        TqvMetadataField* field = AFields->GetItems(i);
        // The alternative name is used only when the site asks for it and the field has one;
        // otherwise the unquoted name stands in. The filter below therefore matches the name the
        // user sees.
        const QString name = useAltNames && !field->AltName().isEmpty() ? field->AltName()
                                                                        : field->NameStrNotQuoted();
        if (name.isEmpty())
            continue;
        // Both sides are in lower case, so the filter "ID" matches "OrderId" anywhere in the name.
        // Fields dropped here do not add to the hidden count.
        if (!filter.isEmpty() && !name.toLower().contains(filter))
            continue;
        // Hiding unused fields applies only while nothing is typed in the filter.
        if (filter.isEmpty() && fHideUnusedFields &&
            !fDataSource->CheckedFields().contains(field)) {
            // With 10 named fields of which 3 are checked, the list keeps those 3 and the count
            // reaches 7. Once a filter is typed this branch is skipped and the count stays 0,
            // which takes the bar away.
            ++hidden;
            continue;
        }
        fFieldsList->AddObject(name, field);
    }
    fFieldsList->setUpdatesEnabled(true);
    SetFieldsHiddenCount(hidden);
    // The rows have changed, so the pane realigns its controls; a box that lies outside a design
    // pane skips this.
    if (TqvQueryBuilderWorkArea* pane = Pane())
        pane->RealignControls();
}

// Writes the mark of every row, so a row whose field is missing from AFields is unchecked. Fields
// that the filter or the hiding left out have no row and are passed over.
void TqvQueryBuilderDataSourceControl::SetCheckedFields(const QList<TqvMetadataField*>& AFields) {
    for (int row = 0; row < fFieldsList->count(); ++row)
        fFieldsList->SetChecked(row, AFields.contains(fFieldsList->FieldAt(row)));
}

// Rebuilds the rows after a change of the filter or of the hiding. The marks are set again
// afterwards because LoadFields clears the list, and they come from the datasource, so a checked
// field that was filtered out is checked again when its row returns.
void TqvQueryBuilderDataSourceControl::RefillFields() {
    if (!fDataSource || !fDataSource->FromSource())
        return;
    LoadFields(fDataSource->SQLContext(), fDataSource->Fields());
    SetCheckedFields(fDataSource->CheckedFields());
}

// ---- filter ----

void TqvQueryBuilderDataSourceControl::SetFilter(const QString& AValue) {
    if (fFilter == AValue)
        return;
    // Stored before the editor is written: setText emits textChanged, which calls back into this
    // method, and the comparison above then ends the nested call.
    fFilter = AValue;
    if (fFilterEditor->text() != AValue)
        fFilterEditor->setText(AValue);
    UpdateClearFilterImage();
    RefillFields();
    // Comes after the refill, so that the size is worked out from the new rows.
    TuneSize();
}

void TqvQueryBuilderDataSourceControl::UpdateClearFilterImage() {
    fClearFilterImage->setPixmap(
        LoadBitmapResource(fFilter.isEmpty() ? QStringLiteral("QVQBDATASOURCE_FILTER_CLEAR_GRAY")
                                             : QStringLiteral("QVQBDATASOURCE_FILTER_CLEAR")));
}

// Opens or closes the filter panel. Closing also drops the filter text, so a filter the user can
// no longer see does not keep fields out of the list.
void TqvQueryBuilderDataSourceControl::SetFilterCollapsed(bool AValue) {
    if (fFilterCollapsed == AValue)
        return;
    fFilterCollapsed = AValue;
    fFilterPanel->setVisible(!AValue);
    UpdateMinHeight();
    if (AValue) {
        // The editor has just been hidden with its panel, so the list is given the focus. The
        // visibility tests here and below leave the focus alone while the box itself is not shown.
        if (fFieldsList->isVisible())
            fFieldsList->setFocus();
        SetFilter(QString());
    } else if (fFilterEditor->isVisible()) {
        fFilterEditor->setFocus();
    }
}

// Works in two steps, for the Escape key and the clear image alike: with "abc" typed, the first
// call empties the filter and leaves the panel open, the second closes the panel.
void TqvQueryBuilderDataSourceControl::FilterEscape() {
    if (!fFilter.isEmpty())
        SetFilter(QString());
    else
        SetFilterCollapsed(true);
}

// ---- hidden fields and collapsing ----

void TqvQueryBuilderDataSourceControl::SetHideUnusedFields(bool AValue) {
    if (fHideUnusedFields == AValue)
        return;
    // Set before the refill, because LoadFields reads it to decide which rows to leave out.
    fHideUnusedFields = AValue;
    RefillFields();
    TuneSize();
}

void TqvQueryBuilderDataSourceControl::SetFieldsHiddenCount(int AValue) {
    // An unchanged count skips the bar, as its text and visibility depend only on the count and on
    // fCollapsed, and Collapse and Expand refresh the bar themselves.
    if (fFieldsHiddenCount == AValue)
        return;
    fFieldsHiddenCount = AValue;
    UpdateHiddenFieldsBar();
}

void TqvQueryBuilderDataSourceControl::UpdateHiddenFieldsBar() {
    // A collapsed box hides the bar but keeps the count, so Expand can show it again without
    // reloading the fields.
    fFieldsHiddenPanel->setVisible(fFieldsHiddenCount > 0 && !fCollapsed);
    // The spaces at both ends set the text apart, since the bar's row has neither margins nor
    // spacing.
    fFieldsHiddenLabel->setText(
        QLatin1Char(' ') + qvAstMessage(kqvQBFieldsHidden, {QString::number(fFieldsHiddenCount)}) +
        QLatin1Char(' '));
}

void TqvQueryBuilderDataSourceControl::SetCollapsed(bool AValue) {
    if (fCollapsed == AValue)
        return;
    if (AValue)
        Collapse();
    else
        Expand();
}

// Also reached directly through the control interface, without the comparison in SetCollapsed; a
// repeated call sets the same state again. The flag goes first because UpdateHiddenFieldsBar reads
// it, and the height is tuned once the bar's visibility is settled.
void TqvQueryBuilderDataSourceControl::Collapse() {
    fCollapsed = true;
    UpdateHiddenFieldsBar();
    TuneHeight();
    // The icon shows what the next click will do, not the present state.
    fCollapseExpandButton->setIcon(
        QIcon(LoadBitmapResource(QStringLiteral("QVQBDATASOURCE_EXPAND"))));
}

// The mirror of Collapse, with the same order of steps: flag, bar, height, icon.
void TqvQueryBuilderDataSourceControl::Expand() {
    fCollapsed = false;
    UpdateHiddenFieldsBar();
    TuneHeight();
    fCollapseExpandButton->setIcon(
        QIcon(LoadBitmapResource(QStringLiteral("QVQBDATASOURCE_COLLAPSE"))));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_datasource_box.cpp"
