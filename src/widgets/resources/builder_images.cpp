/*
 * Keeps one shared set of pictures and image lists behind gImages and hands out references into
 * it. qvLoadBuilderImages() completes a new set in a local variable before moving it to gImages,
 * so a load that throws leaves the earlier state. The getters go through LoadedImages(), which
 * throws while there is no set. References and pointers they gave out end with
 * qvFreeBuilderImages() or another load.
 */
#include "widgets/resources/builder_images.h"

#include "platform/runtime/exceptions.h"
#include "widgets/base/bitmaps.h"

#include <QBitmap>

#include <array>

namespace {

struct TBitmapResource {
    const char* Name;
    bool Scaled;
};

// Indexed by TqvBuilderBitmap, so the rows must keep the order of that enumeration: bbUnionAdd is
// 10 and row 10 is QVQBUNION_ADD.
const TBitmapResource kBitmaps[kqvBuilderBitmapCount] = {
    {"QVQBLINKCARDINALITYONE", true},
    {"QVQBLINKCARDINALITYMANY", true},
    {"QVQBDATASOURCE_FILTER", true},
    {"QVQBDATASOURCE_FILTER_CLEAR", true},
    {"QVQBDATASOURCE_FILTER_CLEAR_GRAY", true},
    {"QVQBDATASOURCE_FILTER_COLLAPSE", true},
    {"QVQBFIELDMARK_PRIMARYKEY", true},
    {"SHOW_UNCHECKED_FIELD", true},
    {"QVQBDATASOURCE_COLLAPSE", true},
    {"QVQBDATASOURCE_EXPAND", true},
    {"QVQBUNION_ADD", false},
    {"QVQBLINK", true},
};

// In the order of TqvLinkEndImage, since an image's place here becomes its index in the list.
const char* const kLinkEndImages[] = {"QVQBLINKTOREFERENCED", "QVQBLINKTOREFERENCING"};
// In the order of TqvMetadataTreeImage, from mtiDatabase at 0 to mtiFolder at 6.
const char* const kMetadataTreeImages[] = {
    "QVQBTREEDATABASE", "QVQBTREEPROCEDURE", "QVQBTREESCHEMA", "QVQBTREESYNONYM",
    "QVQBTREETABLE",    "QVQBTREEVIEW",      "QVQBTREEFOLDER"};

struct TBuilderImages {
    std::array<QPixmap, kqvBuilderBitmapCount> Bitmaps;
    std::unique_ptr<TqvImageList> LinkEndImages;
    std::unique_ptr<TqvImageList> MetadataTreeImages;
};

std::unique_ptr<TBuilderImages> gImages;

const TBuilderImages& LoadedImages() {
    if (!gImages)
        throw EqvException(QStringLiteral("The builder's pictures are not loaded: the widgets' "
                                          "start-up has not run"));
    return *gImages;
}

QPixmap LoadBuilderBitmap(const TBitmapResource& AResource) {
    QPixmap picture = LoadBitmapResource(QLatin1String(AResource.Name));
    if (AResource.Scaled)
        ScaleBitmapToScreenDPI(picture);
    return picture;
}

// A picture of an image list: white pixels are transparent.
QPixmap LoadListImage(const char* AName) {
    QPixmap picture = LoadBitmapResource(QLatin1String(AName));
    // Only pure white is masked out; a nearly white pixel stays opaque.
    picture.setMask(picture.createMaskFromColor(QColor(Qt::white), Qt::MaskInColor));
    return picture;
}

// N is deduced from the array, so a name added to a table needs no separate count.
template <std::size_t N>
std::unique_ptr<TqvImageList> CreateImageList(const char* const (&ANames)[N]) {
    auto list = std::make_unique<TqvImageList>();
    for (const char* name : ANames)
        list->Add(LoadListImage(name));
    return list;
}

} // namespace

QString qvBuilderBitmapName(TqvBuilderBitmap ABitmap) {
    return QLatin1String(kBitmaps[ABitmap].Name);
}

const QPixmap& qvBuilderBitmap(TqvBuilderBitmap ABitmap) {
    return LoadedImages().Bitmaps[ABitmap];
}

std::unique_ptr<TqvImageList> CreateLinkEndImageList() {
    return CreateImageList(kLinkEndImages);
}

std::unique_ptr<TqvImageList> CreateMetadataTreeImageList() {
    return CreateImageList(kMetadataTreeImages);
}

TqvImageList* qvLinkEndImageList() {
    return LoadedImages().LinkEndImages.get();
}

TqvImageList* qvMetadataTreeImageList() {
    return LoadedImages().MetadataTreeImages.get();
}

void qvLoadBuilderImages() {
    auto images = std::make_unique<TBuilderImages>();
    for (int i = 0; i < kqvBuilderBitmapCount; ++i)
        images->Bitmaps[i] = LoadBuilderBitmap(kBitmaps[i]);
    images->LinkEndImages = CreateLinkEndImageList();
    images->MetadataTreeImages = CreateMetadataTreeImageList();
    gImages = std::move(images);
}

void qvFreeBuilderImages() {
    gImages.reset();
}
