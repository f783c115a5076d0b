/*
 * Walks a syntax tree with an explicit stack of frames: VisitNode loops, Enter pushes a node's
 * frame and Leave pops it. An error is stored in the frame where it arose and handed from parent
 * to parent, so open nodes still get PostVisit and ReleaseParam before VisitNode rethrows it.
 * Child lists circulate through fSpareLists, filled by Leave and drawn on by TakeSpareList.
 */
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
    // Leave stores lists with their old entries still in them.
    list.clear();
    return list;
}

void TastNodeVisitor::PreVisit(TastNodeBase*, TqvObject*, TastNodeBase*, TqvObject*) {}

void TastNodeVisitor::PostVisit(TastNodeBase*, TqvObject*, TastNodeBase*, TqvObject*) {}

struct TastNodeVisitor::TFrame {
    TastNodeBase* Node;
    TastNodeBase* ParentNode;
    TqvObject* ParentParam;
    std::unique_ptr<TqvObject> Param;
    TastNodeBaseList Children;
    std::size_t NextChild = 0;
    std::exception_ptr Error;
};

bool TastNodeVisitor::Enter(std::vector<TFrame>& AFrames, TastNodeBase* ANode,
                            TastNodeBase* AParentNode, TqvObject* AParentParam,
                            std::exception_ptr& AEscaping) {
    std::unique_ptr<TqvObject> param;
    try {
        // On failure no frame exists yet, so this node gets neither PostVisit nor ReleaseParam.
        param = CreateParam(ANode, AParentNode, AParentParam);
    } catch (...) {
        (AFrames.empty() ? AEscaping : AFrames.back().Error) = std::current_exception();
        return false;
    }
    AFrames.push_back({ANode, AParentNode, AParentParam, std::move(param), {}, 0, nullptr});
    TFrame& frame = AFrames.back();
    try {
        PreVisit(ANode, frame.Param.get(), AParentNode, AParentParam);
        frame.Children = CreateChildrenList(ANode, frame.Param.get(), AParentNode, AParentParam);
    } catch (...) {
        frame.Error = std::current_exception();
    }
    return true;
}

void TastNodeVisitor::Leave(std::vector<TFrame>& AFrames, std::exception_ptr& AEscaping) {
    TFrame& frame = AFrames.back();
    if (!frame.Error && frame.Children.capacity() > 0)
        fSpareLists.push_back(std::move(frame.Children));
    try {
        PostVisit(frame.Node, frame.Param.get(), frame.ParentNode, frame.ParentParam);
    } catch (...) {
        // The first error wins: one raised by PostVisit does not replace it.
        if (!frame.Error)
            frame.Error = std::current_exception();
    }
    ReleaseParam(std::move(frame.Param));
    // Taken out before the pop destroys the frame; the parent is on top only afterwards.
    std::exception_ptr error = std::move(frame.Error);
    AFrames.pop_back();
    if (error)
        (AFrames.empty() ? AEscaping : AFrames.back().Error) = std::move(error);
}

void TastNodeVisitor::VisitNode(TastNodeBase* ANode, TastNodeBase* AParentNode,
                                TqvObject* AParentParam) {
    std::vector<TFrame> frames;
    std::exception_ptr escaping;
    if (Enter(frames, ANode, AParentNode, AParentParam, escaping)) {
        while (!frames.empty()) {
            // Fetched anew each round, since a push may move the frames and a pop removes one.
            TFrame& frame = frames.back();
            // If the second of three children fails, NextChild is 2 but Error is set, so the third
            // is never entered.
            if (frame.Error || frame.NextChild == frame.Children.size()) {
                Leave(frames, escaping);
                continue;
            }
            TastNodeBase* child = frame.Children[frame.NextChild++];
            // The parameter lives on the heap, so the pointer given to the child survives a
            // reallocation of the frames.
            Enter(frames, child, frame.Node, frame.Param.get(), escaping);
        }
    }
    if (escaping)
        std::rethrow_exception(escaping);
}
