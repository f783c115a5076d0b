#pragma once

#include "widgets/base/splitter_base.h"

// The splitter of the component's side panels and split panels: the pack's opening and
// closing splitter as it stands.
class TqvSplitter : public TqvSplitterBase {
public:
    using TqvSplitterBase::TqvSplitterBase;
};
