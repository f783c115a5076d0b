#pragma once

#include "widgets/base/check_list_box.h"

#include <QMimeData>
#include <QPointer>

class TqvDatasource;
class TqvFieldsListBaseColumnOptions;
class TqvFieldsListOptions;
class TqvMetadataField;
class TqvMetadataRelation;
class TqvQueryBuilderDataSourceControl;

class TqvQueryBuilderDatasourceFieldsList;

// What a field dragged out of a box's field list carries: the list it came from (its
// current row is the field).
class TqvFieldDragData : public QMimeData {
    Q_OBJECT

public:
    explicit TqvFieldDragData(TqvQueryBuilderDatasourceFieldsList* ASource);
    TqvQueryBuilderDatasourceFieldsList* Source() const { return fSource; }

private:
    QPointer<TqvQueryBuilderDatasourceFieldsList> fSource;
};

// The field check list of a datasource box: one row per listed field, after the
// all-columns row when the component shows it. A row's check box says whether the query
// outputs the field; toggling it adds or removes the field's select items. A double click
// adds one more select item for the field. A field dragged onto a field of another box on
// the same pane links the two datasources. Each row draws the visible columns of the
// component's fields-list options in their order: key mark, name, type and description.
class TqvQueryBuilderDatasourceFieldsList : public TqvCheckListBox {
    Q_OBJECT

public:
    explicit TqvQueryBuilderDatasourceFieldsList(TqvQueryBuilderDataSourceControl* ABox);

    TqvQueryBuilderDataSourceControl* DataSourceControl() const { return fDataSource; }
    // The datasource the box shows; null while the box has none.
    TqvDatasource* Datasource() const;
    // The field of a row; null for the all-columns row and outside the list.
    TqvMetadataField* FieldAt(int ARow) const;
    // The field of the current row; null without one or on the all-columns row.
    TqvMetadataField* GetFocusedField() const;
    bool IsAllColumnsRow(int ARow) const;
    // The client width the box needs to show every field of its FROM source: the widest
    // row (with or without the type column) plus the check box and a margin.
    int CalcOptimalWidth(bool AWithTypes) const;

    // Whether dropping the field being dragged out of ASource on the row at APoint (list
    // viewport coordinates) would make a link.
    bool CanLinkFrom(const TqvQueryBuilderDatasourceFieldsList* ASource,
                     const QPoint& APoint) const;
    // Links the dragged field of ASource with the field at APoint.
    void LinkFrom(TqvQueryBuilderDatasourceFieldsList* ASource, const QPoint& APoint);

protected:
    void DrawListItem(QPainter& APainter, int AIndex, const QRect& ARect,
                      QStyle::State AState) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    TqvFieldsListOptions* Options() const;
    void HandleClickCheck(int ARow);
    void AddFieldRow(int ARow);
    void RemoveFieldRows(int ARow);
    // The relation of the schema that joins the two fields, either way round; null when
    // none.
    TqvMetadataRelation* FindRelation(TqvDatasource* ASource, TqvMetadataField* ASourceField,
                                      TqvDatasource* ATarget, TqvMetadataField* ATargetField) const;
    // The width one row needs.
    int RowWidth(TqvMetadataField* AField, bool AWithTypes) const;
    void StartFieldDrag();

    TqvQueryBuilderDataSourceControl* fDataSource;
    // A left press on a row's text that may turn into a field drag.
    bool fDragPending = false;
    QPoint fDragStart;
};
