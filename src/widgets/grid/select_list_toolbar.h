#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>

#include <array>

class QToolButton;
class TqvQueryBuilderSelectListControl;
class TqvSelectItem;

// The per-row toolbar of the select-list grid in its second fixed column (move up, move
// down, insert, delete; or delete only), and the show/hide button in the top-left cell.
//
// The buttons of a visible row are kept and handed to whatever row shows in that place
// after a scroll or a rebuild: laying the toolbar out moves and re-enables them, and new
// buttons are made only when more rows become visible than ever before.
class TqvSelectListToolbar : public QObject {
    Q_OBJECT

public:
    // The buttons of one row, by position: up, down, insert, delete.
    enum TButton { tbUp, tbDown, tbInsert, tbDelete, tbCount };

    explicit TqvSelectListToolbar(TqvQueryBuilderSelectListControl* AGrid);
    ~TqvSelectListToolbar() override;

    // The grid has a toolbar column (full toolbar or delete only).
    bool IsColumnShown() const;
    // Gives the toolbar column its width.
    void SizeColumn();
    // Places the show button and the buttons of every visible data row.
    void Layout();

    QToolButton* ShowButton() const { return fShowButton; }
    // The button of a grid row at a position; null when the row shows none there.
    QToolButton* Button(int ARow, TButton AButton) const;
    // How many row buttons were ever made.
    int ButtonsCreated() const { return fButtonsCreated; }

private:
    struct TRowButtons {
        std::array<QToolButton*, tbCount> Buttons{};
        int Row = -1;
    };

    // A button's look: the options' image when there is one, else a plain arrow or sign.
    struct TLook {
        QIcon Icon;
        QSize IconSize;
        qint64 ImageKey = 0;
        int ButtonSize = 0;
    };

    int ButtonSize() const;
    // Makes the looks again for images or a button size that changed since the last time.
    void UpdateLooks();
    void ApplyLook(QToolButton* AButton, TButton AKind) const;
    void UpdateShowButton(int ASize, const QRect& ACorner);
    QToolButton* NewButton(TButton AKind, int ASlot);
    TRowButtons& Slot(int AIndex);
    void PlaceRow(TRowButtons& ASlot, int ARow, const QRect& ACell);
    void Click(int ASlot, TButton AKind);

    TqvQueryBuilderSelectListControl* fGrid;
    QToolButton* fShowButton;
    QList<TRowButtons> fSlots;
    std::array<TLook, tbCount> fLooks;
    int fButtonsCreated = 0;
};
