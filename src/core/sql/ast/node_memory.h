#pragma once

#include <cstddef>

// Memory for syntax-tree nodes. A parse makes and a freed tree returns nodes by the
// thousand, of a few dozen sizes; each thread keeps the blocks it frees (up to a
// bound) for the next nodes it makes, so that making and freeing a node is a push or
// a pop on a list of its size. Blocks come from and go back to the global allocator,
// so a node may be freed on another thread than the one that made it. Builds with
// AddressSanitizer pass every request through, so that it sees each node's life.
void* qvAstAllocateNode(std::size_t ASize);
void qvAstFreeNode(void* ABlock, std::size_t ASize) noexcept;
