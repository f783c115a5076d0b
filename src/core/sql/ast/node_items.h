#pragma once

#include "core/sql/ast/node_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

class TastNode;

// The owned items of a list or collection node: an array of owners whose first two
// entries live in the array object itself. Most lists a parse makes (the parts of a
// name, the arguments of a call) never hold more, so they take no block of their own;
// longer ones grow into blocks of the node memory, doubling. Items are freed first to
// last, by Clear and by the destructor alike.
class TastNodeItems {
public:
    using value_type = std::unique_ptr<TastNode>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    TastNodeItems() noexcept = default;
    TastNodeItems(TastNodeItems&& AOther) noexcept { TakeOver(AOther); }
    TastNodeItems& operator=(TastNodeItems&& AOther) noexcept {
        if (this != &AOther) {
            clear();
            ReleaseBlock();
            TakeOver(AOther);
        }
        return *this;
    }
    TastNodeItems(const TastNodeItems&) = delete;
    TastNodeItems& operator=(const TastNodeItems&) = delete;
    ~TastNodeItems() {
        clear();
        ReleaseBlock();
    }

    std::size_t size() const { return fSize; }
    std::size_t capacity() const { return fCapacity; }
    bool empty() const { return fSize == 0; }

    iterator begin() { return fData; }
    iterator end() { return fData + fSize; }
    const_iterator begin() const { return fData; }
    const_iterator end() const { return fData + fSize; }
    value_type& operator[](std::size_t AIndex) { return fData[AIndex]; }
    const value_type& operator[](std::size_t AIndex) const { return fData[AIndex]; }
    value_type& back() { return fData[fSize - 1]; }

    void push_back(value_type&& AItem) {
        if (fSize == fCapacity) [[unlikely]]
            Grow(std::size_t(fCapacity) * 2);
        ::new (fData + fSize) value_type(std::move(AItem));
        ++fSize;
    }
    // Inserts at APlace (begin() .. end()); the items behind it move one place on.
    iterator insert(iterator APlace, value_type&& AItem) {
        const std::size_t index = std::size_t(APlace - fData);
        push_back(std::move(AItem));
        // Into place by swaps: the owners only exchange pointers, none frees anything.
        for (std::size_t i = fSize - 1; i > index; --i)
            fData[i].swap(fData[i - 1]);
        return fData + index;
    }
    // Takes the item out and frees it; the items behind it move one place back.
    iterator erase(iterator APlace);
    void pop_back() {
        --fSize;
        fData[fSize].~value_type();
    }
    // Frees the items beyond ACount, or appends null items up to it.
    void resize(std::size_t ACount);
    void reserve(std::size_t ACount) {
        if (ACount > fCapacity)
            Grow(ACount);
    }
    // Frees the items, first to last; each leaves its entry before it is freed.
    void clear() { FreeFrom(0); }
    void swap(TastNodeItems& AOther) noexcept {
        TastNodeItems other(std::move(AOther));
        AOther.TakeOver(*this);
        TakeOver(other);
    }

private:
    static constexpr std::uint32_t kInlineItems = 2;

    bool IsInline() const { return fData == Inline(); }
    value_type* Inline() { return std::launder(reinterpret_cast<value_type*>(fInline)); }
    const value_type* Inline() const {
        return std::launder(reinterpret_cast<const value_type*>(fInline));
    }
    // Frees the items from AFirst on, first to last. Each item leaves its entry first;
    // the owner left behind is null, so its life ends without a call (and without a
    // second test of the entry after the item's destructor, which could have changed it).
    void FreeFrom(std::size_t AFirst) {
        for (std::size_t i = AFirst; i < fSize; ++i)
            value_type item = std::move(fData[i]);
        fSize = std::uint32_t(AFirst);
    }
    // Ends the lives of the (null) owners from AFirst on.
    void DestroyFrom(std::size_t AFirst) noexcept {
        std::destroy(fData + AFirst, fData + fSize);
        fSize = std::uint32_t(AFirst);
    }
    // Moves the items into a block of room for ACapacity.
    void Grow(std::size_t ACapacity);
    // Gives a block of its own back; the array is empty.
    void ReleaseBlock() noexcept {
        if (!IsInline())
            qvAstFreeNode(fData, std::size_t(fCapacity) * sizeof(value_type));
        fData = Inline();
        fCapacity = kInlineItems;
    }
    // Takes AOther's items into this empty inline array; AOther is left empty and inline.
    void TakeOver(TastNodeItems& AOther) noexcept;

    // Counts of 32 bits: the array then fits, with its two inline entries, in 32 bytes.
    value_type* fData = Inline();
    std::uint32_t fSize = 0;
    std::uint32_t fCapacity = kInlineItems;
    alignas(value_type) std::byte fInline[kInlineItems * sizeof(value_type)];
};

inline void swap(TastNodeItems& A, TastNodeItems& B) noexcept {
    A.swap(B);
}
