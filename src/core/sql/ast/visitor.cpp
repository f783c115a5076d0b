#include "core/sql/ast/visitor.h"

#include <exception>

void TastNodeVisitor::Visit(TastNodeBase* ARoot, TqvObject* AParam) {
    VisitNode(ARoot, nullptr, AParam);
}

TastNodeBaseList TastNodeVisitor::CreateChildrenList(TastNodeBase* ANode, TqvObject* /*AParam*/,
                                                     TastNodeBase* /*AParentNode*/,
                                                     TqvObject* /*AParentParam*/) {
    TastNodeBaseList children = TakeSpareList();
    ANode->GetMyChildren(children);
    return children;
}

void TastNodeVisitor::ReleaseParam(std::unique_ptr<TqvObject>) {}

TastNodeBaseList TastNodeVisitor::TakeSpareList() {
    if (fSpareLists.empty())
        return {};
    TastNodeBaseList list = std::move(fSpareLists.back());
    fSpareLists.pop_back();
    list.clear();
    return list;
}

void TastNodeVisitor::PreVisit(TastNodeBase*, TqvObject*, TastNodeBase*, TqvObject*) {}

void TastNodeVisitor::PostVisit(TastNodeBase*, TqvObject*, TastNodeBase*, TqvObject*) {}

void TastNodeVisitor::VisitNode(TastNodeBase* ANode, TastNodeBase* AParentNode,
                                TqvObject* AParentParam) {
    std::unique_ptr<TqvObject> param = CreateParam(ANode, AParentNode, AParentParam);
    std::exception_ptr error;
    try {
        PreVisit(ANode, param.get(), AParentNode, AParentParam);
        TastNodeBaseList children =
            CreateChildrenList(ANode, param.get(), AParentNode, AParentParam);
        for (TastNodeBase* child : children)
            VisitNode(child, ANode, param.get());
        if (children.capacity() > 0)
            fSpareLists.push_back(std::move(children));
    } catch (...) {
        error = std::current_exception();
    }
    try {
        PostVisit(ANode, param.get(), AParentNode, AParentParam);
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    ReleaseParam(std::move(param));
    if (error)
        std::rethrow_exception(error);
}
