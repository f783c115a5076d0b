#pragma once

#include "model/control_interfaces.h"
#include "widgets/base/model_object_watch.h"
#include "widgets/unions/union_bar_items.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

class IqvQueryBuilderSite;
class TqvQueryBase;
class TqvUnionGroup;
class TqvUnionSubQuery;

// Starting a drag of a bar control: a press remembered until the mouse is released; a
// move of more than AThreshold pixels in x or y with the left button held drags the
// control (TqvUnionBarDragData).
class TqvUnionBarDragStart {
public:
    explicit TqvUnionBarDragStart(int AThreshold)
        : fThreshold(AThreshold) {}
    void Pressed(const QPoint& APoint);
    void Released() { fPending = false; }
    // Runs the drag when the move goes far enough; answers whether it did.
    bool Moved(QWidget* AControl, const QPoint& APoint, Qt::MouseButtons AButtons);

private:
    int fThreshold;
    bool fPending = false;
    QPoint fDownPos;
};

// What a drag over a button or bracket of the bar is told, and what a drop on one does
// (qvUnionBarAccepts, qvUnionBarDrop; the bar is laid out once per drop).
void qvAnswerUnionBarDrag(QWidget* ATarget, QDragMoveEvent* AEvent);
void qvDropOnUnionBar(QWidget* ATarget, QDropEvent* AEvent);

// A bar control that is dragged (after a move of more than AThreshold pixels from a
// press the control records with Drag().Pressed) and dropped on.
template <class TWidget>
class TqvUnionBarDragControl : public TWidget, public IqvUnionBarDragItem {
public:
    TqvUnionBarDragControl(QWidget* AParent, int AThreshold)
        : TWidget(AParent)
        , fDrag(AThreshold) {
        this->setAcceptDrops(true);
    }

protected:
    TqvUnionBarDragStart& Drag() { return fDrag; }
    // Whether a pending press may turn into a drag now.
    virtual bool CanStartDrag() const { return true; }

    void mouseMoveEvent(QMouseEvent* AEvent) override {
        if (CanStartDrag())
            fDrag.Moved(this, AEvent->position().toPoint(), AEvent->buttons());
    }
    void mouseReleaseEvent(QMouseEvent*) override { fDrag.Released(); }
    void dragEnterEvent(QDragEnterEvent* AEvent) override { qvAnswerUnionBarDrag(this, AEvent); }
    void dragMoveEvent(QDragMoveEvent* AEvent) override { qvAnswerUnionBarDrag(this, AEvent); }
    void dropEvent(QDropEvent* AEvent) override { qvDropOnUnionBar(this, AEvent); }

private:
    TqvUnionBarDragStart fDrag;
};

// The button of a union part ("Q"): a press activates the part; a drag moves the part along
// the bar; a double click opens the part's properties; the right button its menu. The
// buttons of one bar release each other: only the active part's stays down.
class TqvUnionButton : public TqvUnionBarDragControl<QToolButton>,
                       public IqvUnionSubQueryNavButtonControl {
    Q_OBJECT

public:
    // AParent is the union navigation bar of the part's sub-query.
    TqvUnionButton(TqvUnionSubQuery* AUnionSubQuery, QWidget* AParent);
    ~TqvUnionButton() override;

    // Null once the part is being freed.
    TqvUnionSubQuery* UnionSubQuery() const { return fUnionSubQuery; }
    // Activates the part unless it is active already.
    void ActivatePart();

    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;
    void SetDown(bool ADown) override;
    TqvUnionBarItem BarItem() const override;

protected:
    bool CanStartDrag() const override { return isChecked(); }
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    TqvModelObjectWatch<TqvUnionSubQuery> fUnionSubQuery;
};

// A bracket of a nested union group: its menu moves or removes the brackets; dragged and
// dropped it regroups the parts.
class TqvBracket : public TqvUnionBarDragControl<QLabel>, public IqvControl {
    Q_OBJECT

public:
    TqvBracket(TqvUnionGroup* AGroup, TqvUnionBarRole ARole, QWidget* AParent);
    ~TqvBracket() override;

    // Null once the group is being freed.
    TqvUnionGroup* Group() const { return fQuery; }
    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;
    TqvUnionBarItem BarItem() const override;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    TqvModelObjectWatch<TqvUnionGroup> fQuery;
    TqvUnionBarRole fRole;
};

class TqvLeftBracket : public TqvBracket {
    Q_OBJECT

public:
    TqvLeftBracket(TqvUnionGroup* AGroup, QWidget* AParent)
        : TqvBracket(AGroup, ubrLeftBracket, AParent) {}
};

class TqvRightBracket : public TqvBracket {
    Q_OBJECT

public:
    TqvRightBracket(TqvUnionGroup* AGroup, QWidget* AParent)
        : TqvBracket(AGroup, ubrRightBracket, AParent) {}
};

// The set operator in front of a union part or group: the operator's picture, its name as
// the hint; a left click (or the right button) opens the menu of the dialect's operators.
class TqvUnionOperator : public QWidget, public IqvUnionOperatorControl {
    Q_OBJECT

public:
    TqvUnionOperator(TqvQueryBase* AQuery, QWidget* AParent);
    ~TqvUnionOperator() override;

    // Null once the part or group is being freed.
    TqvQueryBase* QueryBase() const { return fQueryBase; }
    const QString& UnionOperator() const { return fUnionOperator; }
    bool All() const { return fAll; }
    void SetAll(bool AValue) { SetUnionAll(AValue); }
    // The operator's first letter in lower case, "a" added for ALL ("u", "ua").
    const QString& Caption() const { return fCaption; }
    // Builds the operator menu in the component's popup menu and answers it; null without
    // a dialect.
    QObject* BuildPopupMenu();

    void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) override;
    void SetUnionOperator(const QString& AUnionOperator) override;
    void SetUnionAll(bool AAll) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    void UpdateCaptionAndHint();
    IqvQueryBuilderSite* Site() const;

    TqvModelObjectWatch<TqvQueryBase> fQueryBase;
    QString fUnionOperator;
    bool fAll = false;
    QString fCaption;
};
