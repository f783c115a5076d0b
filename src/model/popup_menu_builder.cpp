/*
 * Forwards menu building to the component. As there is one menu for the whole component, one
 * builder has to be finished with before the next is constructed: the constructor clears what an
 * earlier one added.
 */
#include "model/popup_menu_builder.h"

TqvPopupMenuBuilder::TqvPopupMenuBuilder(IqvQueryBuilder* AQueryBuilder)
    : fQueryBuilder(AQueryBuilder) {
    fQueryBuilder->ClearPopupMenu();
}

IqvMenuItem* TqvPopupMenuBuilder::Add(const TqvAstMessage& ACaption,
                                      const TqvMenuClickEvent& AOnClick, bool AEnabled,
                                      IqvMenuItem* AParent) {
    // The caption is looked up here, when the item is added.
    return fQueryBuilder->AddPopupMenuItem(AParent, qvAstMessage(ACaption), AOnClick,
                                           {.Enabled = AEnabled}, nullptr);
}

IqvMenuItem* TqvPopupMenuBuilder::AddSeparator(IqvMenuItem* AParent) {
    return fQueryBuilder->AddPopupMenuSeparator(AParent, {});
}

QObject* TqvPopupMenuBuilder::Finish(TqvQueryBuilderControlOwner* AObject, QObject* AForControl) {
    fQueryBuilder->DoValidatePopupMenu(AObject, AForControl);
    return fQueryBuilder->PopupMenu();
}
