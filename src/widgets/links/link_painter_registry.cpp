/*
 * Keeps the list of painter classes and one shared default painter behind two file-level pointers,
 * which qvCreateLinkPainters fills and qvFreeLinkPainters empties. The lookups by type, class name
 * and user name differ in the test they hand to CreateFirst, which walks the list and calls Create
 * of the first match. The two accessors give out references, so they first check that both objects
 * exist.
 */
#include "widgets/links/link_painter_registry.h"

#include "platform/runtime/exceptions.h"
#include "widgets/links/link_painters.h"

namespace {

std::unique_ptr<TqvQueryBuilderLinkPainters> gLinkPainters;
std::unique_ptr<TqvQueryBuilderLinkPainter> gDefaultLinkPainter;

void CheckLinkPaintersMade() {
    if (!gLinkPainters || !gDefaultLinkPainter)
        throw EqvException(QStringLiteral("The link painters are made by the widgets' start-up"));
}

} // namespace

void TqvQueryBuilderLinkPainters::RegisterPainter(const TqvLinkPainterClass* APainterClass) {
    // A null class is dropped here, which lets the loops below dereference the entries unchecked.
    // Only the pointer is stored, so the class must outlive the registry.
    if (APainterClass)
        fClasses.append(APainterClass);
}

std::unique_ptr<TqvQueryBuilderLinkPainter> TqvQueryBuilderLinkPainters::CreateFirst(
    const std::function<bool(const TqvLinkPainterClass&)>& AMatches,
    IqvQueryBuilderSite* AQueryBuilder) const {
    for (const TqvLinkPainterClass* painterClass : fClasses)
        if (AMatches(*painterClass))
            return painterClass->Create(AQueryBuilder);
    return nullptr;
}

std::unique_ptr<TqvQueryBuilderLinkPainter>
TqvQueryBuilderLinkPainters::CreateByType(const TqvLinkPainterClass* AType,
                                          IqvQueryBuilderSite* AQueryBuilder) const {
    // Compares addresses, not names: a copy of a listed entry does not match, and a null AType
    // finds nothing.
    return CreateFirst([AType](const TqvLinkPainterClass& AClass) { return &AClass == AType; },
                       AQueryBuilder);
}

std::unique_ptr<TqvQueryBuilderLinkPainter>
TqvQueryBuilderLinkPainters::CreateByName(const QString& AName,
                                          IqvQueryBuilderSite* AQueryBuilder) const {
    std::unique_ptr<TqvQueryBuilderLinkPainter> painter = CreateFirst(
        [&AName](const TqvLinkPainterClass& AClass) { return AClass.ClassName == AName; },
        AQueryBuilder);
    // The fallback is made directly, not looked up, so it works even with an empty list.
    return painter ? std::move(painter)
                   : std::make_unique<TqvQueryBuilderLinkPainterAccess>(AQueryBuilder);
}

std::unique_ptr<TqvQueryBuilderLinkPainter>
TqvQueryBuilderLinkPainters::CreateByUserName(const QString& AName,
                                              IqvQueryBuilderSite* AQueryBuilder) const {
    std::unique_ptr<TqvQueryBuilderLinkPainter> painter = CreateFirst(
        [&AName](const TqvLinkPainterClass& AClass) {
            // Each test builds a throwaway painter, so a match on the third class makes three of
            // them plus the one returned.
            return qvLinkPainterUserName(AClass) == AName;
        },
        AQueryBuilder);
    return painter ? std::move(painter)
                   : std::make_unique<TqvQueryBuilderLinkPainterAccess>(AQueryBuilder);
}

void TqvQueryBuilderLinkPainters::GetUserNames(
    const std::function<void(const QString&)>& AProc) const {
    for (const TqvLinkPainterClass* painterClass : fClasses)
        AProc(qvLinkPainterUserName(*painterClass));
}

QString qvLinkPainterUserName(const TqvLinkPainterClass& APainterClass) {
    // The style is a virtual method, so an instance is needed; it is destroyed when this statement
    // ends, while the string is returned by value.
    return APainterClass.Create(nullptr)->PainterStyle();
}

TqvQueryBuilderLinkPainters& qvLinkPainters() {
    CheckLinkPaintersMade();
    return *gLinkPainters;
}

TqvQueryBuilderLinkPainter& qvDefaultLinkPainter() {
    CheckLinkPaintersMade();
    return *gDefaultLinkPainter;
}

void qvCreateLinkPainters() {
    auto painters = std::make_unique<TqvQueryBuilderLinkPainters>();
    painters->RegisterPainter(&TqvQueryBuilderLinkPainterSimple::Class());
    painters->RegisterPainter(&TqvQueryBuilderLinkPainterMSSQL::Class());
    painters->RegisterPainter(&TqvQueryBuilderLinkPainterAccess::Class());
    gDefaultLinkPainter = std::make_unique<TqvQueryBuilderLinkPainterAccess>(nullptr);
    // Published last, so an exception above leaves gLinkPainters unchanged.
    gLinkPainters = std::move(painters);
}

void qvFreeLinkPainters() {
    gLinkPainters.reset();
    gDefaultLinkPainter.reset();
}
