#pragma once

#include <memory>

class IqvQueryBuilderSite;
class QWidget;
class TqvAlignLayout;
class TqvQueryBuilderPageControl;
class TqvSidePanel;
class TqvTreeViewMetadata;
class TqvTreeViewQueryStructure;

// The controls the component makes for itself when it is shown, all children of its
// widget: the structure side (docked left), the schema side (docked right) and the page
// control of the sub-query tabs between them. Freeing the object frees the controls,
// the page control first.
class TqvBuilderControls {
public:
    explicit TqvBuilderControls(IqvQueryBuilderSite& AQueryBuilder);
    ~TqvBuilderControls();
    TqvBuilderControls(const TqvBuilderControls&) = delete;
    TqvBuilderControls& operator=(const TqvBuilderControls&) = delete;

    TqvQueryBuilderPageControl* Pages() const { return fPages; }
    TqvSidePanel& StructureSide() const { return *fStructureSide; }
    TqvSidePanel& MetadataSide() const { return *fMetadataSide; }
    TqvTreeViewQueryStructure* StructureTree() const;
    TqvTreeViewMetadata* MetadataTree() const;

    // The settings pass: the tabs' look, which edge each side takes, then each side.
    void Update();
    void UpdateStructureSide();
    void UpdateMetadataSide();

private:
    IqvQueryBuilderSite& fQueryBuilder;
    TqvAlignLayout* fLayout;
    std::unique_ptr<TqvSidePanel> fStructureSide;
    std::unique_ptr<TqvSidePanel> fMetadataSide;
    TqvQueryBuilderPageControl* fPages;
};
