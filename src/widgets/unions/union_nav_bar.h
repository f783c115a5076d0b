#pragma once

#include "model/control_interfaces.h"
#include "widgets/builder/panel.h"

class QToolButton;
class TqvQueryBuilderControlOwner;
class TqvQueryTabSheet;

// The union navigation bar of a sub-query's page: one row of the union parts' buttons,
// the operators between them and the brackets of nested groups, followed by the add
// button, which appends a new union part and makes it active. The model's objects own
// the row's controls and put them on the bar; the bar lays them out and tells the page its
// preferred size.
class TqvUnionNavBar : public TqvPanel, public IqvUnionNavBar {
    Q_OBJECT

public:
    explicit TqvUnionNavBar(TqvQueryTabSheet* AQueryTabSheet);

    TqvQueryTabSheet* QueryTabSheet() const { return fQueryTabSheet; }
    QToolButton* AddUnionButton() const { return fAddUnionButton; }

    // The controls of the row in bar order: for every item of the sub-query's group its
    // operator, then a part's button, or a group's left bracket, its items' row and its
    // right bracket. Controls not made yet are left out.
    QList<QWidget*> RowControls() const;
    // Appends an empty union part to the active part's group and activates it.
    void AddNewUnion();
    // Enables the add button when the sub-query's syntax provider supports unions there.
    // That is decided once, by the first provider the bar sees: a host may show the
    // component before it sets a provider, and the button is disabled until then.
    void DecideAddButton();

    // Lays the row out within the bar's current size.
    void AlignRow();

    int GetPreferredWidth();
    int GetPreferredHeight();
    QSize sizeHint() const override;

    // ---- IqvUnionNavBar ----
    void Realign() override;
    void DisableAlign() override;
    void EnableAlign() override;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // Shows or hides each item's operator control as the model says.
    void UpdateOperatorControls();
    // The row's visible controls, the add button last when it shows.
    QList<QWidget*> VisibleControls() const;

    TqvQueryTabSheet* fQueryTabSheet;
    QToolButton* fAddUnionButton;
    bool fAddButtonDecided = false;
    int fAlignDisabled = 0;
    bool fAligning = false;
};

// The control of a union part or group on its sub-query's bar (button, operator or
// bracket, AKind); null while the sub-query's page has no bar.
QObject* qvCreateUnionBarControl(TqvControlKind AKind, TqvQueryBuilderControlOwner* AOwner);
