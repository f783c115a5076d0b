#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QObject;
class TqvBaseSQLContext;
class TqvMetadataField;
class TqvMetadataFieldsList;
class TqvQueryBuilderControlOwner;

// The visual controls of the query builder belong to the visual subsystem. The model
// creates them through the component (IqvQueryBuilder::CreateModelControl), keeps them
// as QObjects and reaches their behaviour through the interfaces below, which a control
// class implements next to its widget base. An interface reference never owns.

// What the model asks the component to create for a control slot of a model object.
enum TqvControlKind {
    ckQueryTabSheet,         // page of a sub-query in the component's page control
    ckUnionSubQueryTabSheet, // page of a union part on its sub-query's page
    ckUnionButton,           // a union part's button on the union navigation bar
    ckUnionOperator,         // the set-operator control of a union part or group
    ckLeftBracket,           // the opening bracket of a union group
    ckRightBracket,          // the closing bracket of a union group
    ckDatasourceBox,         // the box of a datasource in the design pane
    ckLinkLine,              // the line of a link between two boxes
    ckSelectListGrid         // the select-list grid of a union part
};

// Every control: takes its text and settings from the model object it shows.
class IqvControl {
public:
    virtual void UpdateFromOwner(TqvQueryBuilderControlOwner* AOwner) = 0;

protected:
    ~IqvControl() = default;
};

// A control that keeps part of its state in its model object across re-creation.
class IqvStateSaver {
public:
    virtual void SaveState(TqvQueryBuilderControlOwner* AOwner) = 0;
    virtual void RestoreState(TqvQueryBuilderControlOwner* AOwner) = 0;

protected:
    ~IqvStateSaver() = default;
};

// The union navigation bar of a sub-query's page.
class IqvUnionNavBar {
public:
    // Re-arranges the buttons, brackets and operators after a change of the union tree.
    virtual void Realign() = 0;
    // Suspend and resume re-arranging while many parts come and go.
    virtual void DisableAlign() = 0;
    virtual void EnableAlign() = 0;

protected:
    ~IqvUnionNavBar() = default;
};

// The page of a sub-query.
class IqvSubQueryControl : public IqvControl {
public:
    // Null when the page shows no navigation bar.
    virtual IqvUnionNavBar* GetUnionNavBar() = 0;
    virtual void ActivatePage() = 0;
    virtual void SetCaption(const QString& ACaption) = 0;

protected:
    ~IqvSubQueryControl() = default;
};

// The set-operator control of a union part or group.
class IqvUnionOperatorControl : public IqvControl {
public:
    virtual void SetUnionOperator(const QString& AUnionOperator) = 0;
    virtual void SetUnionAll(bool AAll) = 0;

protected:
    ~IqvUnionOperatorControl() = default;
};

// The page of a union part: its design pane and scrolling a box into view there.
class IqvUnionSubQueryControl : public IqvControl {
public:
    virtual QObject* GetWorkArea() = 0;
    virtual void ScrollControlIntoView(QObject* AControl) = 0;
    // The horizontal and vertical scroll positions of the design area.
    virtual QPoint GetScrollPosition() = 0;

protected:
    ~IqvUnionSubQueryControl() = default;
};

// The button of a union part on the navigation bar.
class IqvUnionSubQueryNavButtonControl : public IqvControl {
public:
    virtual void SetDown(bool ADown) = 0;

protected:
    ~IqvUnionSubQueryNavButtonControl() = default;
};

// The box of a datasource.
class IqvDatasourceControl : public IqvControl {
public:
    virtual void LoadFields(TqvBaseSQLContext* ASQLContext, TqvMetadataFieldsList* AFields) = 0;
    // Checks exactly the rows of these fields; a null entry stands for all columns.
    virtual void SetCheckedFields(const QList<TqvMetadataField*>& AFields) = 0;
    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& ACaption) = 0;
    virtual QRect GetFieldRect(TqvMetadataField* AField) = 0;
    virtual void TuneHeight() = 0;
    virtual void TuneSize() = 0;
    // The box's place and size in the design area's client coordinates.
    virtual QRect GetBounds() = 0;
    // Moves and sizes the box; it may adjust the values (GetBounds tells what it took).
    virtual void SetBounds(const QRect& ABounds) = 0;
    virtual bool IsCollapsed() = 0;
    virtual void Collapse() = 0;
    // Shows that image of the component's small image list as the box's icon.
    virtual void SetIconIndex(int AIndex) = 0;

protected:
    ~IqvDatasourceControl() = default;
};

// The line of a link.
class IqvLinkControl : public IqvControl {
public:
    virtual void UpdateLinkGeometry() = 0;
    // Repaints the line.
    virtual void Invalidate() = 0;

protected:
    ~IqvLinkControl() = default;
};

// The select-list grid.
class IqvSelectListControl : public IqvControl {
public:
    virtual int GetCurrentRowIndex() = 0;
    virtual void SetCurrentRowIndex(int AIndex) = 0;
    virtual void RebuildColumns() = 0;

protected:
    ~IqvSelectListControl() = default;
};
