/*
 * Pairs a language-file key with an English text for the prompts, errors and menu captions of the
 * editing commands. The constants are inline constexpr, so each source file that includes the
 * header uses the same objects and nothing has to be set up at run time. Some texts carry
 * placeholders such as %s. The declarations hold no argument count, so a change to a placeholder
 * must be made together with the code that fills it and with the translations of that key.
 */
#pragma once

#include "core/sql/ast/ast_messages.h"

// Texts of the model's editing commands: key in the pack's language files and English
// default. Read them with qvAstMessage.
inline constexpr TqvAstMessage kqvQBBadExpression{"qvQBBadExpression",
                                                  "\"%s\" is not valid expression"};
// The quotes belong to the text, so the name is passed bare: orders gives "orders" is not a
// derived table.
inline constexpr TqvAstMessage kqvQBNotDerivedTable{"qvQBNotDerivedTable",
                                                    "\"%s\" is not a derived table"};
inline constexpr TqvAstMessage kqvQBBadFromObjectExpression{"qvQBBadFromObjectExpression",
                                                            "Invalid FROM object expression"};
// The rename dialog takes three kinds of text: this caption, the prompt for the name, and the two
// refusals for an empty and for a conflicting name.
inline constexpr TqvAstMessage kqvQBCteRenameCaption{"qvQBCteRenameCaption", "Rename CTE"};
inline constexpr TqvAstMessage kqvQBCteRenameEnterNewName{
    "qvQBCteRenameEnterNewName", "Enter new common table expression (CTE) name:"};
inline constexpr TqvAstMessage kqvQBCteRenameNewNameCannotBeEmpty{
    "qvQBCteRenameNewNameCannotBeEmpty", "New common table expression name cannot be empty"};
// Unlike the alias message below, this text puts no quotes around the name.
inline constexpr TqvAstMessage kqvQBCteRenameNewNameConflict{
    "qvQBCteRenameNewNameConflict", "Name %s conflicts with names already used in the query"};
inline constexpr TqvAstMessage kqvQBCteRemoveConfirm{
    "qvQBCteRemoveConfirm", "Are you sure you want to delete this common table expression?"};
inline constexpr TqvAstMessage kqvQBDerivedTableRenameCaption{"qvQBDerivedTableRenameCaption",
                                                              "Rename Derived Table"};
inline constexpr TqvAstMessage kqvQBDerivedTableRenameEnterNewName{
    "qvQBDerivedTableRenameEnterNewName", "Enter new derived table name:"};
// Takes one argument, the alias that is already in use, and adds the quotes itself.
inline constexpr TqvAstMessage kqvQBDuplicatedAlias{"qvQBDuplicatedAlias",
                                                    "Alias \"%s\" already exists"};
inline constexpr TqvAstMessage kqvQBInvalidName{"qvQBInvalidName", "\"%s\" is not a valid name"};
inline constexpr TqvAstMessage kqvQBError{"qvQBError", "Error"};
// Differs from kqvQBCteRenameCaption only by the dots. The two have separate keys, so changing or
// translating one leaves the other as it was.
inline constexpr TqvAstMessage kqvQBRenameCTE{"qvQBRenameCTE", "Rename CTE..."};
// This text and the next form a pair: one for a CTE that nothing uses, one that leads on to its
// usages.
inline constexpr TqvAstMessage kqvQBCTENoUsages{"qvQBCTENoUsages", "No usages"};
inline constexpr TqvAstMessage kqvQBCTEUsages{"qvQBCTEUsages", "Usages..."};
inline constexpr TqvAstMessage kqvQBDeleteCTE{"qvQBDeleteCTE", "Delete CTE"};
inline constexpr TqvAstMessage kqvQBAddCTEToCurrentSubQuery{"qvQBAddCTEToCurrentSubQuery",
                                                            "Add to current subquery"};
inline constexpr TqvAstMessage kqvQBRename{"qvQBRename", "Rename"};
// This text and the next are the two opposite states of one choice, so keep their wording
// parallel.
inline constexpr TqvAstMessage kqvQBHideUnusedFields{"qvQBHideUnusedFields", "Hide unused fields"};
inline constexpr TqvAstMessage kqvQBShowUnusedFields{"qvQBShowUnusedFields", "Show unused fields"};
// The keys of this run, up to the union submenu, begin with qv and not qvQB. The prefix is part of
// the key, so making it uniform here alone would break the match with the language files.
inline constexpr TqvAstMessage kqvAddObject{"qvAddObject", "Add Object..."};
inline constexpr TqvAstMessage kqvAddSubQuery{"qvAddSubQuery", "Add Derived Table"};
inline constexpr TqvAstMessage kqvAddCTE{"qvAddCTE", "Add Common Table Expression"};
inline constexpr TqvAstMessage kqvAddNewCTE{"qvAddNewCTE", "Add New Common Table Expression"};
inline constexpr TqvAstMessage kqvUnionSubMenu{"qvUnionSubMenu", "Union"};
inline constexpr TqvAstMessage kqvQBEdit{"qvQBEdit", "Properties..."};
inline constexpr TqvAstMessage kqvQBNewUnionSubQuery{"qvQBNewUnionSubQuery", "New Union Sub-Query"};
inline constexpr TqvAstMessage kqvQBCopyToNewUnionSubQuery{"qvQBCopyToNewUnionSubQuery",
                                                           "Copy Union Sub-Query"};
inline constexpr TqvAstMessage kqvQBEncloseInBrackets{"qvQBEncloseInBrackets",
                                                      "Enclose In Brackets"};
inline constexpr TqvAstMessage kqvQBRemove{"qvQBRemove", "Remove"};
inline constexpr TqvAstMessage kqvWrapDerivedTable{"qvWrapDerivedTable", "Wrap into derived table"};
inline constexpr TqvAstMessage kqvQBDeleteSelectedObjects{"qvQBDeleteSelectedObjects",
                                                          "Delete selected objects"};
// The plural key; the single-object text further down has a key of its own without "Objects". Both
// must stay spelled as the language files have them.
inline constexpr TqvAstMessage kqvQBAftofitObjectsHeight{"qvQBAftofitObjectsHeight",
                                                         "Autofit Objects Height"};
inline constexpr TqvAstMessage kqvQBCheckAll{"qvQBCheckAll", "Check all"};
inline constexpr TqvAstMessage kqvQBUncheckAll{"qvQBUncheckAll", "Uncheck all"};
inline constexpr TqvAstMessage kqvQBAftofitHeight{"qvQBAftofitHeight", "Autofit Object Height"};
inline constexpr TqvAstMessage kqvQBAddLinkedObject{"qvQBAddLinkedObject", "Add Linked object"};
inline constexpr TqvAstMessage kqvQBFilterFieldsByName{"qvQBFilterFieldsByName",
                                                       "Filter fields by name"};
inline constexpr TqvAstMessage kqvQBSwitchToDerivedTable{"qvQBSwitchToDerivedTable",
                                                         "Switch to derived table"};
inline constexpr TqvAstMessage kqvQBStartLink{"qvQBStartLink", "Start Link by %s"};
// The placeholders are numbered from 0, so a translation may name the two ends in another order.
// With a.id and b.id as the arguments the text reads: Create Link from a.id to b.id.
inline constexpr TqvAstMessage kqvQBCreateLinkFrom{"qvQBCreateLinkFrom",
                                                   "Create Link from %0:s to %1:s"};
inline constexpr TqvAstMessage kqvQBNoLinkedObjects{"qvQBNoLinkedObjects", "No linked objects"};
