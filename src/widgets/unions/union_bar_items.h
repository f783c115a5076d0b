#pragma once

#include <QList>
#include <QMimeData>
#include <QPointer>

class QWidget;
class TqvQueryBase;
class TqvUnionGroup;
class TqvUnionSubQuery;

// What a control of the union navigation bar stands for: a union part's button, or the
// left or right bracket of a nested union group.
enum TqvUnionBarRole { ubrButton, ubrLeftBracket, ubrRightBracket };

struct TqvUnionBarItem {
    TqvUnionBarRole Role = ubrButton;
    // The union part of a button, the group of a bracket.
    TqvQueryBase* Query = nullptr;
};

// A bar control that can be dragged and dropped on.
class IqvUnionBarDragItem {
public:
    virtual TqvUnionBarItem BarItem() const = 0;

protected:
    ~IqvUnionBarDragItem() = default;
};

// What a button or bracket dragged along the bar carries: the control it came from.
class TqvUnionBarDragData : public QMimeData {
    Q_OBJECT

public:
    explicit TqvUnionBarDragData(QWidget* ASource);
    // Null once the control is gone.
    QWidget* Source() const { return fSource; }
    // What the dragged control stands for; no query once it is gone.
    TqvUnionBarItem Item() const;

private:
    QPointer<QWidget> fSource;
};

// The model items in the order of the bar: union parts once, every nested group twice,
// before and after its items (in the places of its brackets).
QList<TqvQueryBase*> qvCollectUnionItems(TqvUnionGroup* AGroup);

// Whether the bar takes ASource dropped on ATarget (the same control is taken, and its
// drop does nothing).
bool qvUnionBarAccepts(const TqvUnionBarItem& ATarget, const TqvUnionBarItem& ASource);
// Regroups the sub-query's parts as dropping ASource on ATarget asks; groups left empty
// are freed. Nothing for a drop the bar does not take.
void qvUnionBarDrop(const TqvUnionBarItem& ATarget, const TqvUnionBarItem& ASource);
