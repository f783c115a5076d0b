#pragma once

#include <QString>

#include <memory>

class IqvExpressionBuilderParams;
class TqvQueryBuilder;

// An expression editor of the host (a dialog of its own, say) that the select-list grid's
// in-place editor offers on its ellipsis button and its "Build expression..." item, when
// the component has no OnCustomExpressionBuilder handler. The component only refers to it:
// the host keeps it alive while it is set.
class IqvExpressionEditor {
public:
    virtual ~IqvExpressionEditor() = default;

    // The text the user accepted in the last Edit.
    virtual QString GetExpression() const = 0;
    // Lets the user edit the cell that AParams describes; True when the user accepted, and
    // then the component writes GetExpression into the cell.
    virtual bool Edit(TqvQueryBuilder* AQueryBuilder,
                      const std::shared_ptr<IqvExpressionBuilderParams>& AParams) = 0;
};
