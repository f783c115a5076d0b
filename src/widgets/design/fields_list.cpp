// The field list of a datasource box: its rows' columns, drawn and measured.

#include "widgets/design/fields_list.h"

#include "core/metadata/metadata_field.h"
#include "model/datasource.h"
#include "widgets/base/bitmaps.h"
#include "widgets/base/check_box_glyph.h"
#include "widgets/base/drawing.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/base/standard_colors.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/field_type_text.h"
#include "widgets/options/fields_list_options.h"
#include "widgets/query_builder_site.h"

#include <QPainter>

#include <algorithm>

namespace {

// Room the optimal width leaves beside the widest row, at 96 dots per inch.
constexpr int kOptimalWidthMargin = 24;

// Sets all four attributes either way, so a column style without fsBold also removes the boldness
// of the table font. The font is a copy; the caller's stays as it was.
QFont StyledFont(QFont AFont, TqvFontStyles AStyle) {
    AFont.setBold(AStyle.testFlag(fsBold));
    AFont.setItalic(AStyle.testFlag(fsItalic));
    AFont.setUnderline(AStyle.testFlag(fsUnderline));
    AFont.setStrikeOut(AStyle.testFlag(fsStrikeOut));
    return AFont;
}

int TextWidth(const QFont& AFont, const QString& AText) {
    return QFontMetrics(AFont).horizontalAdvance(AText);
}

// Loaded on the first call and kept, because a QPixmap needs a running GUI application and so
// can't be built during static initialisation.
const QPixmap& DefaultKeyIcon() {
    static const QPixmap icon = LoadBitmapResource(QStringLiteral("QVQBFIELDMARK_PRIMARYKEY"));
    return icon;
}

// The picture of the mark column: the options' icon when set, else the pack's key.
QPixmap KeyIcon(const TqvFieldsListMarkColumnOptions* AOptions) {
    return AOptions->PKIcon().isNull() ? DefaultKeyIcon() : QPixmap::fromImage(AOptions->PKIcon());
}

// A null field stands for the "*" row. An empty text is returned without prefix and suffix, which
// lets the callers test for emptiness and leave the column out.
QString NameText(const TqvMetadataField* AField, bool AUseAltNames,
                 const TqvFieldsListBaseColumnOptions* AOptions) {
    QString text;
    if (!AField)
        text = QStringLiteral("*");
    else if (AUseAltNames && !AField->AltName().isEmpty())
        text = AField->AltName();
    else
        text = AField->NameStrNotQuoted();
    return text.isEmpty() ? text : AOptions->Prefix() + text + AOptions->Suffix();
}

QString DescriptionText(const TqvMetadataField* AField,
                        const TqvFieldsListDescriptionColumnOptions* AOptions) {
    if (!AField)
        return QString();
    const QString text =
        AOptions->ShowLongDescription() ? AField->LongDescription() : AField->ShortDescription();
    return text.isEmpty() ? text : AOptions->Prefix() + text + AOptions->Suffix();
}

// Draws one column of a row: takes its part off the remaining rectangle and paints it.
class TqvRowPainter {
public:
    // The painter and the remaining rectangle are held by reference, so both must outlive this
    // object, and the caller sees its rectangle shrink as parts are taken.
    TqvRowPainter(QPainter& APainter, QRect& ARest, bool ARightToLeft, const QFont& ATableFont)
        : fPainter(APainter)
        , fRest(ARest)
        , fRightToLeft(ARightToLeft)
        , fTableFont(ATableFont) {}

    // From a rectangle covering 0 to 99, a width of 30 gives the part 0 to 29 and leaves 30 to 99;
    // right to left it gives 70 to 99 and leaves 0 to 69. A width beyond what is left is cut to
    // it, and once nothing is left the parts are empty.
    QRect TakePart(int AWidth) {
        const int width = std::clamp(AWidth, 0, std::max(0, fRest.width()));
        QRect part = fRest;
        part.setWidth(width);
        if (fRightToLeft)
            part.moveRight(fRest.right());
        if (fRightToLeft)
            fRest.setRight(part.left() - 1);
        else
            fRest.setLeft(part.right() + 1);
        return part;
    }

    // Fills the background with the painter's current brush before the text, so the brush must be
    // set beforehand. Right to left the text is placed from the part's left edge, and the margin
    // counted in the part's width stays free on the right.
    void DrawText(const QRect& APart, const QString& AText, int AMargin, const QFont& AFont) {
        fPainter.fillRect(APart, fPainter.brush());
        fPainter.setFont(AFont);
        const QSize extent = WideCanvasTextExtent(fPainter, AText);
        const int x = fRightToLeft ? APart.left() : APart.left() + AMargin;
        const int y = APart.top() + (APart.height() - extent.height()) / 2;
        WideCanvasTextRect(fPainter, APart, x, y, AText,
                           fRightToLeft ? tfRtlReading : TqvTextFlags());
    }

    // An invalid colour means the column sets none, and the pen keeps the row's own colour.
    void SetColor(const QColor& AColor) {
        if (AColor.isValid())
            fPainter.setPen(AColor);
    }

    const QFont& TableFont() const { return fTableFont; }
    QPainter& Painter() { return fPainter; }

private:
    QPainter& fPainter;
    QRect& fRest;
    bool fRightToLeft;
    QFont fTableFont;
};

} // namespace

TqvFieldDragData::TqvFieldDragData(TqvQueryBuilderDatasourceFieldsList* ASource)
    : fSource(ASource) {}

TqvQueryBuilderDatasourceFieldsList::TqvQueryBuilderDatasourceFieldsList(
    TqvQueryBuilderDataSourceControl* ABox)
    : TqvCheckListBox(ABox)
    , fDataSource(ABox) {
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Setting the NoDragDrop mode also turns drop acceptance off, so this has to come after it.
    // The viewport is the widget that receives the drag events.
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    // Rows are cut at the box's edge; the box is widened instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &TqvCheckListBox::ClickCheck, this,
            &TqvQueryBuilderDatasourceFieldsList::HandleClickCheck);
}

TqvDatasource* TqvQueryBuilderDatasourceFieldsList::Datasource() const {
    return fDataSource->DataSource();
}

TqvFieldsListOptions* TqvQueryBuilderDatasourceFieldsList::Options() const {
    return fDataSource->Site()->FieldsListOptions();
}

// Null for the "*" row as well as for an item that is no metadata field; IsAllColumnsRow tells the
// "*" row apart.
TqvMetadataField* TqvQueryBuilderDatasourceFieldsList::FieldAt(int ARow) const {
    return dynamic_cast<TqvMetadataField*>(ItemObject(ARow));
}

bool TqvQueryBuilderDatasourceFieldsList::IsAllColumnsRow(int ARow) const {
    // The bounds are tested first, so an index such as -1 is not mistaken for the "*" row, whose
    // mark is a null item object.
    return ARow >= 0 && ARow < count() && ItemObject(ARow) == nullptr;
}

TqvMetadataField* TqvQueryBuilderDatasourceFieldsList::GetFocusedField() const {
    return FieldAt(currentRow());
}

// ---- drawing ----

void TqvQueryBuilderDatasourceFieldsList::DrawListItem(QPainter& APainter, int AIndex,
                                                       const QRect& ARect, QStyle::State AState) {
    // Options and site are reached through the box, so nothing is drawn once it is being
    // destroyed.
    if (fDataSource->IsDestroying())
        return;
    const bool selected = AState.testFlag(QStyle::State_Selected);
    // This brush paints the background of the column parts and of the leftover space. It is set
    // before the loop's first save(), so restore() brings it back for the next column. With no
    // valid selection colour the brush passed in stays.
    if (AState.testFlag(QStyle::State_HasFocus) && TqvStandardColors::SelectionColor().isValid())
        APainter.setBrush(TqvStandardColors::SelectionColor());
    TqvMetadataField* field = FieldAt(AIndex);
    IqvQueryBuilderSite* site = fDataSource->Site();
    QRect rest = ARect;
    TqvRowPainter row(APainter, rest, isRightToLeft(), site->Look().DatasourceBoxes.TableFont);
    // Columns start from this pen colour, so that one column's font colour does not carry over to
    // the next.
    const QColor baseColor = APainter.pen().color();
    for (TqvFieldsListBaseColumnOptions* column : Options()->OrderColumnsList()) {
        if (!column->Visible())
            continue;
        // Each way out of the iteration below this point must call restore(), including the early
        // continue branches, or the painter's state stack is left unbalanced.
        APainter.save();
        APainter.setPen(baseColor);
        if (auto* mark = dynamic_cast<TqvFieldsListMarkColumnOptions*>(column)) {
            const QPixmap icon = KeyIcon(mark);
            // The part is taken on rows without a key too, so the columns after it line up from
            // row to row. A set width is scaled to the screen; a width of 0 means the icon's own
            // width.
            const QRect part =
                row.TakePart(mark->Width() != 0 ? ScaleByScreenDPI(mark->Width()) : icon.width());
            if (!part.isEmpty()) {
                APainter.fillRect(part, APainter.brush());
                // The icon is centred and then shifted by the margin: in a part 20 wide, a 16
                // pixel icon with margin 2 starts 2 + 2 = 4 pixels in.
                if (field && field->PrimaryKey())
                    APainter.drawPixmap(part.left() + (part.width() - icon.width()) / 2 +
                                            mark->Margin(),
                                        part.top() + (part.height() - icon.height()) / 2, icon);
            }
        } else if (auto* name = dynamic_cast<TqvFieldsListNameColumnOptions*>(column)) {
            const QString text = NameText(field, site->GetUseAltNames(), name);
            // An empty column takes nothing off the remaining rectangle, so the next one moves up
            // into its place.
            if (text.isEmpty()) {
                APainter.restore();
                continue;
            }
            const bool key = field && field->PrimaryKey();
            const QFont font =
                StyledFont(row.TableFont(), key ? name->PKFontStyle() : name->FontStyle());
            // Unlike the type and description colours, the name colour is applied on selected rows
            // too.
            row.SetColor(key ? name->PKFontColor() : name->FontColor());
            // The set width is a minimum here: with width 100 and margin 4, a text of 80 takes 104
            // and one of 120 takes 124.
            const QRect part =
                row.TakePart(std::max(TextWidth(font, text), name->Width()) + name->Margin());
            row.DrawText(part, text, name->Margin(), font);
        } else if (auto* type = dynamic_cast<TqvFieldsListTypeColumnOptions*>(column)) {
            const QString text = FieldTypeText(field, type);
            // A column with a set width keeps its place even when its text is empty, so that the
            // columns after it stay aligned.
            if (type->Width() == 0 && text.isEmpty()) {
                APainter.restore();
                continue;
            }
            const QFont font = StyledFont(row.TableFont(), type->FontStyle());
            // A selected row keeps the base pen colour. The plain grey text colour serves as a
            // marker that is replaced by the current inactive text colour; other colours are used
            // as they are.
            if (!selected)
                row.SetColor(type->FontColor() == qvGrayTextColor()
                                 ? TqvStandardColors::InactiveTextColor()
                                 : type->FontColor());
            // A set width is the whole part, margin included. Otherwise the text decides, with one
            // extra pixel for italics, whose slanted glyphs can reach past their advance width.
            const int width = type->Width() != 0
                                  ? type->Width()
                                  : TextWidth(font, text) + type->Margin() +
                                        (type->FontStyle().testFlag(fsItalic) ? 1 : 0);
            row.DrawText(row.TakePart(width), text, type->Margin(), font);
        } else if (auto* description =
                       dynamic_cast<TqvFieldsListDescriptionColumnOptions*>(column)) {
            const QString text = DescriptionText(field, description);
            if (description->Width() == 0 && text.isEmpty()) {
                APainter.restore();
                continue;
            }
            const QFont font = StyledFont(row.TableFont(), description->FontStyle());
            if (!selected)
                row.SetColor(description->FontColor());
            const int width = description->Width() != 0
                                  ? description->Width()
                                  : TextWidth(font, text) + description->Margin() + 1;
            row.DrawText(row.TakePart(width), text, description->Margin(), font);
        }
        APainter.restore();
    }
    // Whatever the columns left over is filled with the same brush, so the row's background
    // reaches its far edge.
    APainter.fillRect(rest, APainter.brush());
}

// ---- measuring ----

int TqvQueryBuilderDatasourceFieldsList::RowWidth(TqvMetadataField* AField, bool AWithTypes) const {
    IqvQueryBuilderSite* site = fDataSource->Site();
    const QFont tableFont = site->Look().DatasourceBoxes.TableFont;
    // Adds up the mark and name columns and, when asked for, the type column; the description
    // column does not count towards the width. A null field measures the "*" row.
    int width = 0;
    for (TqvFieldsListBaseColumnOptions* column : Options()->OrderColumnsList()) {
        if (!column->Visible())
            continue;
        if (auto* mark = dynamic_cast<TqvFieldsListMarkColumnOptions*>(column)) {
            width += mark->Width() != 0        ? mark->Width()
                     : mark->PKIcon().isNull() ? 0
                                               : mark->PKIcon().width();
        } else if (auto* name = dynamic_cast<TqvFieldsListNameColumnOptions*>(column)) {
            const QString text = NameText(AField, site->GetUseAltNames(), name);
            const bool key = AField && AField->PrimaryKey();
            const QFont font = StyledFont(tableFont, key ? name->PKFontStyle() : name->FontStyle());
            // The same sum as in DrawListItem, so a change to the name column's width there
            // belongs here as well.
            if (!text.isEmpty())
                width += std::max(TextWidth(font, text), name->Width()) + name->Margin();
        } else if (auto* type = dynamic_cast<TqvFieldsListTypeColumnOptions*>(column);
                   type && AWithTypes) {
            const QString text = FieldTypeText(AField, type);
            if (type->Width() != 0)
                width += type->Width();
            else if (!text.isEmpty())
                width += TextWidth(StyledFont(tableFont, type->FontStyle()), text) + type->Margin();
        }
    }
    return width;
}

int TqvQueryBuilderDatasourceFieldsList::CalcOptimalWidth(bool AWithTypes) const {
    int widest = 0;
    TqvDatasource* datasource = Datasource();
    if (datasource) {
        // Measuring starts with the "*" row, so a datasource whose field list is missing or empty
        // still gets a width that fits it.
        widest = RowWidth(nullptr, AWithTypes);
        TqvMetadataFieldsList* fields = datasource->Fields();
        for (int i = 0; fields && i < fields->Count(); ++i)
            widest = std::max(widest, RowWidth(fields->GetItems(i), AWithTypes));
    }
    // At 96 dots per inch, a widest row of 150 and a check box of 16 give 150 + 16 + 24 = 190.
    // Without a datasource only the check box and the margin remain.
    return widest + CheckBoxGlyphSize().width() + ScaleByScreenDPI(kOptimalWidthMargin);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_fields_list.cpp"
