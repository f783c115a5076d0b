#pragma once

#include "model/query_builder_intf.h"
#include "widgets/options/option_types.h"

#include <memory>

class QWidget;
class TqvQueryBuilder;

// How the add-object dialog's lists show their items.
enum TqvViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// Size limits of the add-object dialog in pixels; 0 means no limit. Plain values.
class TqvAddObjectSizeConstraints : public TqvPersistent {
public:
    TqvAddObjectSizeConstraints() = default;

    int MaxHeight() const { return fMaxHeight; }
    void SetMaxHeight(int AValue);
    int MaxWidth() const { return fMaxWidth; }
    void SetMaxWidth(int AValue);
    int MinHeight() const { return fMinHeight; }
    void SetMinHeight(int AValue);
    int MinWidth() const { return fMinWidth; }
    void SetMinWidth(int AValue);

    bool SameAs(const TqvAddObjectSizeConstraints& AOther) const;
    // Puts the limits on a window: minimum and maximum size (0: no maximum).
    void ApplyTo(QWidget* AWindow) const;

private:
    int fMaxHeight = 0;
    int fMaxWidth = 0;
    int fMinHeight = 342;
    int fMinWidth = 294;
};

// The add-object dialog, and the images of the datasource boxes' captions.
class TqvAddObjectFormOptions : public TqvUpdatablePersistent {
public:
    explicit TqvAddObjectFormOptions(TqvQueryBuilder* AQueryBuilder = nullptr);
    ~TqvAddObjectFormOptions() override;

    // From other add-object options: everything, in one change. Anything else cannot be
    // assigned.
    void Assign(const TqvPersistent* ASource) override;

    TqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }
    // The caption images of the datasource boxes.
    TqvDatasourceImageIndexes DatasourceImageIndexes() const;

    // The design pane's menu offers the dialog.
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool AValue) { qvSetAndNotify(*this, fEnabled, AValue); }
    bool ShowAsModal() const { return fShowAsModal; }
    void SetShowAsModal(bool AValue) { qvSetAndNotify(*this, fShowAsModal, AValue); }
    TqvViewStyle ListViewStyle() const { return fStyle; }
    void SetListViewStyle(TqvViewStyle AValue) { qvSetAndNotify(*this, fStyle, AValue); }
    // Not owned; each becomes null when its list is destroyed.
    TqvImageList* ImageListSmall() const { return fImageListSmall.Get(); }
    void SetImageListSmall(TqvImageList* AValue);
    TqvImageList* ImageListLarge() const { return fImageListLarge.Get(); }
    void SetImageListLarge(TqvImageList* AValue);
    int ImageIndexTables() const { return fImageIndexTables; }
    void SetImageIndexTables(int AValue) { qvSetAndNotify(*this, fImageIndexTables, AValue); }
    int ImageIndexViews() const { return fImageIndexViews; }
    void SetImageIndexViews(int AValue) { qvSetAndNotify(*this, fImageIndexViews, AValue); }
    int ImageIndexProcs() const { return fImageIndexProcs; }
    void SetImageIndexProcs(int AValue) { qvSetAndNotify(*this, fImageIndexProcs, AValue); }
    int ImageIndexSynonyms() const { return fImageIndexSynonyms; }
    void SetImageIndexSynonyms(int AValue) { qvSetAndNotify(*this, fImageIndexSynonyms, AValue); }
    // Caption image of derived-table boxes.
    int ImageIndexQueries() const { return fImageIndexQueries; }
    void SetImageIndexQueries(int AValue) { qvSetAndNotify(*this, fImageIndexQueries, AValue); }
    TqvFormPosition Position() const { return fPosition; }
    void SetPosition(TqvFormPosition AValue) { qvSetAndNotify(*this, fPosition, AValue); }
    const TqvAddObjectSizeConstraints* Constraints() const { return fConstraints.get(); }
    // Copies the four limits; equal limits change nothing.
    void SetConstraints(const TqvAddObjectSizeConstraints* AValue);
    int Width() const { return fWidth; }
    void SetWidth(int AValue) { qvSetAndNotify(*this, fWidth, AValue); }
    int Height() const { return fHeight; }
    void SetHeight(int AValue) { qvSetAndNotify(*this, fHeight, AValue); }
    bool TablesVisible() const { return fTablesVisible; }
    void SetTablesVisible(bool AValue) { qvSetAndNotify(*this, fTablesVisible, AValue); }
    bool ViewsVisible() const { return fViewsVisible; }
    void SetViewsVisible(bool AValue) { qvSetAndNotify(*this, fViewsVisible, AValue); }
    bool ProceduresVisible() const { return fProceduresVisible; }
    void SetProceduresVisible(bool AValue) { qvSetAndNotify(*this, fProceduresVisible, AValue); }
    bool SynonymsVisible() const { return fSynonymsVisible; }
    void SetSynonymsVisible(bool AValue) { qvSetAndNotify(*this, fSynonymsVisible, AValue); }

private:
    TqvQueryBuilder* fQueryBuilder;
    bool fEnabled = true;
    bool fShowAsModal = true;
    TqvFormPosition fPosition = poMainFormCenter;
    TqvViewStyle fStyle = vsList;
    TqvImageListRef fImageListSmall;
    TqvImageListRef fImageListLarge;
    int fImageIndexTables = -1;
    int fImageIndexViews = -1;
    int fImageIndexProcs = -1;
    std::unique_ptr<TqvAddObjectSizeConstraints> fConstraints;
    int fWidth = 294;
    int fHeight = 342;
    int fImageIndexQueries = -1;
    bool fViewsVisible = true;
    bool fTablesVisible = true;
    bool fProceduresVisible = true;
    int fImageIndexSynonyms = -1;
    bool fSynonymsVisible = true;
};
