#pragma once

#include "core/foundation/updatable_persistent.h"
#include "core/sql/builder/builder_types.h"

#include <memory>

// Settings classes that describe the layout of a SELECT statement: where its parts
// break lines and how far they indent. They only hold settings and copy themselves;
// the syntax-tree nodes read them while writing. Every setter reports a change to
// the update parent (a select format's parent is its builder, a nested format's
// parent is the format that owns it), so a change anywhere reaches the builder.
// A property whose type is another format class is read as the owned object;
// setting it copies the given format into the owned one.

// Layout of a comma-separated list: select list, GROUP BY, WINDOW, ORDER BY.
class TSQLBuilderItemsListFormat : public TqvUpdatablePersistent {
public:
    explicit TSQLBuilderItemsListFormat(IqvBatchUpdatable* AParent);

    void Assign(const TqvPersistent* Source) override;

    // A line break follows each list separator.
    bool NewLineAfterItem() const { return fNewLineAfterItem; }
    void SetNewLineAfterItem(bool Value);
    // Each item after the first begins a new line with its comma in front.
    bool NewLineBeforeComma() const { return fNewLineBeforeComma; }
    void SetNewLineBeforeComma(bool Value);

private:
    bool fNewLineAfterItem = true;
    bool fNewLineBeforeComma = false;
};

// Layout of a condition: WHERE, HAVING, join conditions.
class TSQLBuilderConditionFormat : public TqvUpdatablePersistent {
public:
    explicit TSQLBuilderConditionFormat(IqvBatchUpdatable* AParent);

    void Assign(const TqvPersistent* Source) override;

    // Line break before a logical operator; otherwise a space of new-line index 1.
    TSQLBuilderConditionFormatNL NewLineBefore() const { return fNewLineBefore; }
    void SetNewLineBefore(TSQLBuilderConditionFormatNL Value);
    // Line break after a logical operator, by the same rule.
    TSQLBuilderConditionFormatNL NewLineAfter() const { return fNewLineAfter; }
    void SetNewLineAfter(TSQLBuilderConditionFormatNL Value);
    // When positive, the indentation inside the parentheses put around an item of
    // an "Or" list.
    int IndentNestedConditions() const { return fIndentNestedConditions; }
    void SetIndentNestedConditions(int Value);

private:
    TSQLBuilderConditionFormatNL fNewLineBefore = nlNone;
    TSQLBuilderConditionFormatNL fNewLineAfter = nlTopmostOr;
    int fIndentNestedConditions = 2;
};

// Layout of CASE and IF expressions.
class TSQLConditionalOperatorsFormat : public TqvUpdatablePersistent {
public:
    explicit TSQLConditionalOperatorsFormat(IqvBatchUpdatable* AParent);

    void Assign(const TqvPersistent* Source) override;

    bool NewLineBeforeWhen() const { return fNewLineBeforeWhen; }
    void SetNewLineBeforeWhen(bool Value);
    bool NewLineAfterWhen() const { return fNewLineAfterWhen; }
    void SetNewLineAfterWhen(bool Value);
    bool NewLineBeforeThen() const { return fNewLineBeforeThen; }
    void SetNewLineBeforeThen(bool Value);
    // The result after "Then", and after "Else", begins a new line.
    bool NewLineAfterThen() const { return fNewLineAfterThen; }
    void SetNewLineAfterThen(bool Value);
    // Indentation of a condition or result relative to its keyword.
    int IndentExpressions() const { return fIndentExpressions; }
    void SetIndentExpressions(int Value);
    // Indentation of the branches relative to "Case".
    int IndentBranch() const { return fIndentBranch; }
    void SetIndentBranch(int Value);

    // "End" goes on a new line when any of the four new-line settings is set.
    bool NewLineBeforeEnd() const;

private:
    bool fNewLineBeforeWhen = true;
    bool fNewLineAfterWhen = false;
    bool fNewLineBeforeThen = true;
    bool fNewLineAfterThen = false;
    int fIndentExpressions = 2;
    int fIndentBranch = 2;
};

// Layout of the FROM clause.
class TSQLBuilderFromClauseFormat : public TqvUpdatablePersistent {
public:
    explicit TSQLBuilderFromClauseFormat(IqvBatchUpdatable* AParent);
    ~TSQLBuilderFromClauseFormat() override;

    void Assign(const TqvPersistent* Source) override;

    // A joined datasource (its join keywords) begins a new line.
    bool NewLineAfterDatasource() const { return fNewLineAfterDatasource; }
    void SetNewLineAfterDatasource(bool Value);
    // A line break follows the join keywords.
    bool NewLineAfterJoin() const { return fNewLineAfterJoin; }
    void SetNewLineAfterJoin(bool Value);
    // A datasource listed after a comma begins a new line with the comma in front.
    bool NewLineBeforeComma() const { return fNewLineBeforeComma; }
    void SetNewLineBeforeComma(bool Value);
    // With NewLineAfterDatasource, "On" begins a new line; without it, the join
    // condition begins the line after "On".
    bool NewLineBeforeJoinExpression() const { return fNewLineBeforeJoinExpression; }
    void SetNewLineBeforeJoinExpression(bool Value);
    TSQLBuilderConditionFormat* JoinConditionFormat() const { return fJoinConditionFormat.get(); }
    void SetJoinConditionFormat(const TSQLBuilderConditionFormat* Value);

private:
    bool fNewLineAfterDatasource = true;
    bool fNewLineAfterJoin = false;
    bool fNewLineBeforeComma = false;
    bool fNewLineBeforeJoinExpression = false;
    std::unique_ptr<TSQLBuilderConditionFormat> fJoinConditionFormat;
};

// Layout of one SELECT statement.
class TSQLBuilderSelectFormat : public TqvUpdatablePersistent {
public:
    explicit TSQLBuilderSelectFormat(IqvBatchUpdatable* AParent);
    ~TSQLBuilderSelectFormat() override;

    void Assign(const TqvPersistent* Source) override;

    // Each main part (FROM, WHERE, GROUP BY, ..., union operators) begins a new line.
    bool MainPartsFromNewLine() const { return fMainPartsNL; }
    void SetMainPartsFromNewLine(bool Value);
    // Indentation of a part's content relative to the part's keyword.
    int IndentInPart() const { return fIndentInPart; }
    void SetIndentInPart(int Value);
    // A part's content begins the line after its keyword.
    bool NewLineAfterPartKeywords() const { return fNewLineAfterPartKeywords; }
    void SetNewLineAfterPartKeywords(bool Value);
    TSQLBuilderItemsListFormat* SelectListFormat() const { return fSelListFmt.get(); }
    void SetSelectListFormat(const TSQLBuilderItemsListFormat* Value);
    TSQLBuilderFromClauseFormat* FromClauseFormat() const { return fFromFmt.get(); }
    void SetFromClauseFormat(const TSQLBuilderFromClauseFormat* Value);
    TSQLBuilderConditionFormat* WhereFormat() const { return fWhereFmt.get(); }
    void SetWhereFormat(const TSQLBuilderConditionFormat* Value);
    TSQLBuilderItemsListFormat* GroupByFormat() const { return fGroupByFmt.get(); }
    void SetGroupByFormat(const TSQLBuilderItemsListFormat* Value);
    TSQLBuilderConditionFormat* HavingFormat() const { return fHavingFmt.get(); }
    void SetHavingFormat(const TSQLBuilderConditionFormat* Value);
    TSQLBuilderItemsListFormat* WindowFormat() const { return fWindowFmt.get(); }
    void SetWindowFormat(const TSQLBuilderItemsListFormat* Value);
    // Indentation of the whole statement; for a bracketed sub-query, of its text
    // inside the brackets.
    int IndentGlobal() const { return fIndentGlobal; }
    void SetIndentGlobal(int Value);
    TSQLBuilderItemsListFormat* OrderByFormat() const { return fOrderByFmt.get(); }
    void SetOrderByFormat(const TSQLBuilderItemsListFormat* Value);
    // A bracketed sub-query begins on the line after "(" and its ")" begins a new line.
    bool SubqueryTextFromNewLine() const { return fSubqueryTextFromNewLine; }
    void SetSubqueryTextFromNewLine(bool Value);
    TSQLConditionalOperatorsFormat* ConditionalOperatorsFormat() const {
        return fConditionalOperatorsFormat.get();
    }
    void SetConditionalOperatorsFormat(const TSQLConditionalOperatorsFormat* Value);

private:
    bool fMainPartsNL = true;
    int fIndentInPart = 2;
    bool fNewLineAfterPartKeywords = false;
    std::unique_ptr<TSQLBuilderItemsListFormat> fSelListFmt;
    std::unique_ptr<TSQLBuilderFromClauseFormat> fFromFmt;
    std::unique_ptr<TSQLBuilderConditionFormat> fWhereFmt;
    std::unique_ptr<TSQLBuilderItemsListFormat> fGroupByFmt;
    std::unique_ptr<TSQLBuilderConditionFormat> fHavingFmt;
    std::unique_ptr<TSQLBuilderItemsListFormat> fWindowFmt;
    int fIndentGlobal = 0;
    std::unique_ptr<TSQLBuilderItemsListFormat> fOrderByFmt;
    bool fSubqueryTextFromNewLine = false;
    std::unique_ptr<TSQLConditionalOperatorsFormat> fConditionalOperatorsFormat;
};
