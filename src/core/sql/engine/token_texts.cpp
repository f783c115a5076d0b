#include "core/sql/engine/token_texts.h"

#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_set>

namespace {

// The table is made on first use and freed when the thread ends; the state is a plain
// value, so that it can still be read while the thread's objects are being destroyed,
// when the table may already be gone.
enum TqvTableState : unsigned char { tsNone, tsAlive, tsGone };
thread_local TqvTableState tTableState = tsNone;

} // namespace

thread_local constinit TqvTokenTexts* TqvTokenTexts::tThisThread = nullptr;

TqvTokenTexts* TqvTokenTexts::OfThisThreadSlow() {
    struct TqvTableOwner {
        ~TqvTableOwner() {
            tTableState = tsGone;
            delete tThisThread;
            tThisThread = nullptr;
        }
    };
    if (tTableState != tsNone)
        return tThisThread;
    thread_local TqvTableOwner owner;
    tThisThread = new TqvTokenTexts;
    tTableState = tsAlive;
    return tThisThread;
}

QString qvConstantText(QStringView AText) {
    static std::mutex lock;
    static auto* texts = new std::unordered_set<std::u16string>; // never freed
    const std::lock_guard<std::mutex> guard(lock);
    auto kept = texts->find(std::u16string(AText.utf16(), std::size_t(AText.size())));
    if (kept == texts->end()) {
        if (int(texts->size()) >= kqvMaxConstantTexts)
            return QString();
        kept = texts->emplace(AText.utf16(), std::size_t(AText.size())).first;
    }
    return QString(QString::DataPointer::fromRawData(kept->data(), qsizetype(kept->size())));
}

void TqvTokenTexts::MakeConstant(Entry& AEntry) {
    const QString constant = qvConstantText(AEntry.text);
    if (!constant.isNull())
        AEntry.text = constant;
}

TqvTokenTexts::Entry& TqvTokenTexts::FindBeyondFirst(const char16_t* AText, qsizetype ALength,
                                                     const Key& AKey, std::uint32_t AHash) {
    Entry* pair = &fSlots[PairOf(AHash)];
    if (IsEntryOf(pair[1], AKey, AHash, AText, ALength)) {
        std::swap(pair[0], pair[1]);
        return Use(pair[0]);
    }
    return Add(AText, ALength, AKey, AHash);
}

TqvTokenTexts::Entry& TqvTokenTexts::Add(const char16_t* AText, qsizetype ALength, const Key& AKey,
                                         std::uint32_t AHash) {
    QV_ASSERT(ALength > 0 && ALength <= kMaxLength);
    if (std::size_t(fCount) * 2 >= fSlots.size() && fSlots.size() < kMaxSlots)
        Grow();
    // The first place when it is free, otherwise the second, pushing out what was there.
    Entry* place = &fSlots[PairOf(AHash)];
    if (!place->text.isEmpty())
        ++place;
    if (place->text.isEmpty())
        ++fCount;
    StoreText(place->text, AText, ALength);
    place->hash = AHash;
    place->key = AKey;
    place->tagOwner = kNoOwner;
    place->uses = 0;
    return *place;
}

void TqvTokenTexts::StoreText(QString& APlace, const char16_t* AText, qsizetype ALength) {
    if (ALength == 1 && AText[0] < 128) {
        APlace = qvAsciiCharString(AText[0]);
        return;
    }
    // Most texts pushed out are literals read once, whose tokens have let go of them by
    // now: their buffer takes the new text, which then costs no allocation and no free.
    // The buffer is written as QString::resize would leave it, without a call into Qt.
    QString::DataPointer& data = APlace.data_ptr();
    if (data.needsDetach() || data.size + data.freeSpaceAtEnd() < ALength)
        APlace = QString(std::max(ALength, kFirstCapacity), Qt::Uninitialized);
    char16_t* const units = data.data();
    std::copy_n(AText, ALength, units);
    units[ALength] = u'\0';
    data.size = ALength;
}

void TqvTokenTexts::Grow() {
    std::vector<Entry> old(fSlots.size() * 2);
    old.swap(fSlots);
    fPairMask = fSlots.size() - 2;
    fCount = 0;
    for (Entry& entry : old) {
        if (entry.text.isEmpty())
            continue;
        const std::size_t pair = PairOf(entry.hash);
        for (std::size_t i = pair; i < pair + 2; ++i) {
            if (fSlots[i].text.isEmpty()) {
                fSlots[i] = std::move(entry);
                ++fCount;
                break;
            }
        }
    }
}
