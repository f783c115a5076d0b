#pragma once

#include "core/sql/ast/ast_messages.h"
#include "model/query_builder_intf.h"

// Builds one menu of a model object in the component's single popup menu: the menu is
// cleared first, items are added with localised captions, and Finish lets the host
// adjust the menu before it is handed out.
class TqvPopupMenuBuilder {
public:
    explicit TqvPopupMenuBuilder(IqvQueryBuilder* AQueryBuilder);

    IqvMenuItem* Add(const TqvAstMessage& ACaption, const TqvMenuClickEvent& AOnClick,
                     bool AEnabled, IqvMenuItem* AParent = nullptr);
    IqvMenuItem* AddSeparator(IqvMenuItem* AParent = nullptr);
    // Fires the host's menu validation for AObject and answers the component's menu.
    QObject* Finish(TqvQueryBuilderControlOwner* AObject, QObject* AForControl);

private:
    IqvQueryBuilder* fQueryBuilder;
};
