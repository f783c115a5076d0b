#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class IqvQueryBuilderSite;
class TqvQueryBuilderLinkPainter;
struct TqvLinkPainterClass;

// The painter classes a component can choose from, in registration order. A search that
// finds nothing by name gives an Access painter, so a stored name that no longer exists
// still draws.
class TqvQueryBuilderLinkPainters {
public:
    // Appends the class; a class registered twice is listed twice (the first wins).
    void RegisterPainter(const TqvLinkPainterClass* APainterClass);
    int Count() const { return int(fClasses.size()); }

    // A new painter of the class when it is listed; null otherwise.
    std::unique_ptr<TqvQueryBuilderLinkPainter>
    CreateByType(const TqvLinkPainterClass* AType, IqvQueryBuilderSite* AQueryBuilder) const;
    // The first class whose class name (case-sensitive) is AName.
    std::unique_ptr<TqvQueryBuilderLinkPainter>
    CreateByName(const QString& AName, IqvQueryBuilderSite* AQueryBuilder) const;
    // The first class whose painter's PainterStyle (case-sensitive) is AName.
    std::unique_ptr<TqvQueryBuilderLinkPainter>
    CreateByUserName(const QString& AName, IqvQueryBuilderSite* AQueryBuilder) const;
    // Calls AProc with every listed class's user name, in list order.
    void GetUserNames(const std::function<void(const QString&)>& AProc) const;

private:
    std::unique_ptr<TqvQueryBuilderLinkPainter>
    CreateFirst(const std::function<bool(const TqvLinkPainterClass&)>& AMatches,
                IqvQueryBuilderSite* AQueryBuilder) const;

    QList<const TqvLinkPainterClass*> fClasses;
};

// The user name of a painter class: what a painter of it made for no component says.
QString qvLinkPainterUserName(const TqvLinkPainterClass& APainterClass);

// The registry with the Simple, MSSQL and Access painters, in that order, and the shared
// default painter (an Access painter of no component) that draws the lines of a component
// without a painter. Made by the widgets' start-up and freed by its shutdown; reading
// them before raises EqvException.
TqvQueryBuilderLinkPainters& qvLinkPainters();
TqvQueryBuilderLinkPainter& qvDefaultLinkPainter();
void qvCreateLinkPainters();
void qvFreeLinkPainters();
