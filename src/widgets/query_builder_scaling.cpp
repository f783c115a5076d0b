// The component's sizes and fonts as its surroundings change: scaling to another screen
// resolution, the fonts its parent passes on, and the reading order of the current
// language.
//
// Qt fonts carry no character set: the glyphs of every script come from the font and
// its fall-backs, so a language change leaves the fonts as they are and only sets the
// reading order.

#include "widgets/query_builder.h"

#include "core/foundation/localizers.h"
#include "platform/runtime/exceptions.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/query_builder_core.h"

#include <QEvent>
#include <QGuiApplication>

namespace {

// The smallest size a scaled font keeps, in its own unit.
constexpr int kMinScaledFontSize = 1;

// AFont with its size scaled, in the unit it is given in, when AScaling takes that unit.
QFont ScaledFont(const QFont& AFont, int AMultiplier, int ADivisor, TqvFontScaling AScaling) {
    QFont font(AFont);
    if (font.pixelSize() > 0) {
        if (AScaling != TqvFontScaling::Keep)
            font.setPixelSize(
                qMax(kMinScaledFontSize, qvMulDiv(font.pixelSize(), AMultiplier, ADivisor)));
    } else if (AScaling == TqvFontScaling::All) {
        font.setPointSize(
            qMax(kMinScaledFontSize, qvMulDiv(font.pointSize(), AMultiplier, ADivisor)));
    }
    return font;
}

} // namespace

// ---- the widget ----

bool TqvQueryBuilder::ParentFont() const {
    return !testAttribute(Qt::WA_SetFont);
}

void TqvQueryBuilder::SetParentFont(bool AValue) {
    if (AValue == ParentFont())
        return;
    if (AValue) {
        setFont(QFont());
        // The parent's font may equal the one dropped, so that no change arrives.
        fCore->CopyFontToLook(font());
        return;
    }
    QFont own = font();
    own.setResolveMask(QFont::AllPropertiesResolved);
    setFont(own);
}

void TqvQueryBuilder::ChangeScale(int AMultiplier, int ADivisor) {
    if (AMultiplier <= 0 || ADivisor <= 0)
        throw EqvException(
            QStringLiteral("Invalid scaling factor: %1 / %2").arg(AMultiplier).arg(ADivisor));
    if (AMultiplier == ADivisor)
        return;
    const TqvFontScaling fonts = ParentFont() ? TqvFontScaling::Keep : TqvFontScaling::All;
    fCore->ScaleLook(AMultiplier, ADivisor, fonts);
    fCore->ScaleOwnFont(AMultiplier, ADivisor, fonts);
}

void TqvQueryBuilder::changeEvent(QEvent* AEvent) {
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange && fCore && ParentFont())
        fCore->CopyFontToLook(font());
}

// ---- the implementation ----

void TqvQueryBuilderCore::ScaleLook(int AMultiplier, int ADivisor, TqvFontScaling AFonts) {
    bool fontsChanged = false;
    for (QFont* font :
         {&fLook.DatasourceBoxes.TableFont, &fLook.Grid.GridFont, &fLook.SidePanels.TreeFont}) {
        const QFont scaled = ScaledFont(*font, AMultiplier, ADivisor, AFonts);
        fontsChanged = fontsChanged || scaled != *font;
        *font = scaled;
    }
    // A change of the widths re-applies the settings, the new fonts with them.
    if (!fSelectListOptions->ScaleColumnWidths(AMultiplier, ADivisor) && fontsChanged)
        UpdateSidePanels();
}

void TqvQueryBuilderCore::ScaleOwnFont(int AMultiplier, int ADivisor, TqvFontScaling AFonts) {
    if (fComponent.ParentFont())
        return;
    const QFont scaled = ScaledFont(fComponent.font(), AMultiplier, ADivisor, AFonts);
    if (scaled != fComponent.font())
        fComponent.setFont(scaled);
}

void TqvQueryBuilderCore::CopyFontToLook(const QFont& AFont) {
    QFont& table = fLook.DatasourceBoxes.TableFont;
    QFont& grid = fLook.Grid.GridFont;
    QFont& tree = fLook.SidePanels.TreeFont;
    if (table == AFont && grid == AFont && tree == AFont)
        return;
    table = AFont;
    grid = AFont;
    tree = AFont;
    UpdateSidePanels();
}

void TqvQueryBuilderCore::FollowScreenDpi() {
    const int pixelsPerInch = qvScreenPixelsPerInch();
    if (pixelsPerInch == fScaledPixelsPerInch)
        return;
    // Qt draws point sizes for the screen they are shown on; only what is counted in
    // pixels follows the resolution here: the column widths and pixel-sized fonts.
    const TqvFontScaling fonts =
        fComponent.ParentFont() ? TqvFontScaling::Keep : TqvFontScaling::Pixels;
    ScaleLook(pixelsPerInch, fScaledPixelsPerInch, fonts);
    ScaleOwnFont(pixelsPerInch, fScaledPixelsPerInch, fonts);
    fScaledPixelsPerInch = pixelsPerInch;
}

void TqvQueryBuilderCore::RegisterLanguageHandler(bool ARegister) {
    TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    if (!localizer)
        return;
    const TNotifyEvent handler(this, &TqvQueryBuilderCore::HandleLanguageChanged);
    if (ARegister)
        localizer->RegisterLocalizeNotification(handler);
    else
        localizer->UnregisterLocalizeNotification(handler);
}

void TqvQueryBuilderCore::HandleLanguageChanged(TqvObject*) {
    const TqvQBLanguageSourceBase* language = GlobalLanguageManager()->CurrentLanguage();
    Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    if (language)
        direction = language->BiDiMode() == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    fComponent.setLayoutDirection(direction);
    UpdateSidePanels();
}
