#include "core/sql/ast/visitor.h"

#include <exception>

void TastNodeVisitor::Visit(TastNodeBase* ARoot, TqvObject* AParam) {
    VisitNode(ARoot, nullptr, AParam);
}

TastNodeBaseList TastNodeVisitor::CreateChildrenList(TastNodeBase* ANode, TqvObject* /*AParam*/,
                                                     TastNodeBase* /*AParentNode*/,
                                                     TqvObject* /*AParentParam*/) {
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    return children;
}

void TastNodeVisitor::PreVisit(TastNodeBase*, TqvObject*, TastNodeBase*, TqvObject*) {}

void TastNodeVisitor::PostVisit(TastNodeBase*, TqvObject*, TastNodeBase*, TqvObject*) {}

void TastNodeVisitor::VisitNode(TastNodeBase* ANode, TastNodeBase* AParentNode,
                                TqvObject* AParentParam) {
    std::unique_ptr<TqvObject> param = CreateParam(ANode, AParentNode, AParentParam);
    std::exception_ptr error;
    try {
        PreVisit(ANode, param.get(), AParentNode, AParentParam);
        const TastNodeBaseList children =
            CreateChildrenList(ANode, param.get(), AParentNode, AParentParam);
        for (TastNodeBase* child : children)
            VisitNode(child, ANode, param.get());
    } catch (...) {
        error = std::current_exception();
    }
    try {
        PostVisit(ANode, param.get(), AParentNode, AParentParam);
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    param.reset();
    if (error)
        std::rethrow_exception(error);
}
