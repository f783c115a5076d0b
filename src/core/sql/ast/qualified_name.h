#pragma once

#include "core/foundation/xml_helpers.h"
#include "core/sql/ast/node_list.h"

#include <QString>

#include <memory>
#include <type_traits>
#include <vector>

class TSQLBuilderFast;
class TSQLFromSource;

// A dotted object name (database, schema, object), possibly with a database link.
// The parts are the list's items, stored in reverse written order: item 0 is the
// object's own name and the highest index the leftmost prefix, so a.b.c holds c, b, a.
// Parts are identifier tokens, sometimes built-in tokens. Names are compared only
// through the SQL context's name rules.
class TSQLQualifiedName : public TastTokenList {
    QV_AST_CLASS(TSQLQualifiedName)
    QV_AST_CHILDREN(TastTokenList, (TSQLQualifiedName, DBLink))

    // Add the rightmost part (index 0): an identifier with the text as given; a token
    // taken over; or clones of all parts of AName, which become the rightmost parts in
    // their order.
    void AddName(const QString& AText, bool ACaseSensitive);
    void AddName(std::unique_ptr<TastToken> AToken);
    void AddName(const TSQLQualifiedName* AName);
    // An identifier as written (TastTokenIdentifier::SetTokenStr).
    void AddName(const QString& AText);
    // The same forms for the leftmost prefix (the highest index).
    void AddPrefix(const QString& AText, bool ACaseSensitive);
    void AddPrefix(std::unique_ptr<TastToken> AToken);
    void AddPrefix(const TSQLQualifiedName* AName);
    void AddPrefix(const QString& AText);
    // The parts as a parser reads them, left to right: each read is appended, and
    // EndPartsRead puts them in the list's order (the rightmost first) once the last one
    // is. A name of many parts costs time linear in them, where adding each at the
    // front would move every part read before it.
    template <class TToken>
    void AddPartRead(std::unique_ptr<TToken> AToken) {
        static_assert(std::is_base_of_v<TastToken, TToken>, "a name's parts are tokens");
        Add(std::move(AToken));
    }
    void EndPartsRead() { ReverseItems(); }

    // Removes all parts and frees the database link.
    void Clear();
    // Assign(ASource) where it can be done in place: both names of this very class, with
    // as many parts, all identifiers, and neither a link nor data or statistics. Each part
    // then takes the source part's values as a copy of it would, and no node is made or
    // freed (respelling a name the parser just read, for one). False, with nothing
    // changed, where the names do not qualify.
    bool AssignInPlace(const TSQLQualifiedName* ASource);
    void RemoveLastName();
    void RemoveFirstPrefix();
    std::unique_ptr<TastToken> ExtractName();
    std::unique_ptr<TastToken> ExtractPrefix();

    // True when the leftmost parts equal all parts of AName (links ignored).
    bool StartsWith(const TSQLQualifiedName* AName) const;
    // Clones without the N rightmost, or the N leftmost, parts.
    std::unique_ptr<TSQLQualifiedName> GetNameWithoutNames(int N) const;
    std::unique_ptr<TSQLQualifiedName> GetNameWithoutPrefixes(int N) const;

    // Part AIndex as GetItems answers it (null, or a token: another class raises), told a
    // token by its class record, which costs far less than a checked cast where names
    // are compared and written part by part.
    TastToken* PartAt(int AIndex) const;

    // The link's tokens (recursively), then the parts in written order.
    void GetTokensToCompare(std::vector<TastToken*>& AList) const { AppendTokensToCompare(AList); }
    // The same into any list with push_back.
    template <class TList>
    void AppendTokensToCompare(TList& AList) const {
        if (fDBLink)
            fDBLink->AppendTokensToCompare(AList);
        for (int i = Count() - 1; i >= 0; --i)
            AList.push_back(GetItems(i));
    }
    virtual void GetAllTokensToCompare(std::vector<TastToken*>& AList) const;

    // The name as written by the context's shared builders.
    QString QualifiedName() const;
    // Replaces the parts and the link by those of the name as written; empty text
    // clears. Text that is no name raises "Invalid object name" and changes nothing.
    void SetQualifiedName(const QString& AText);
    QString QualifiedNameWithQuotes() const;
    QString QualifiedNameWithoutQuotes() const;
    QString QualifiedNameForServer() const;
    // The parts only (no link), with no per-node callbacks.
    QString NonQualifiedNameNames() const;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    virtual void BuildQualifiedNameNames(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AFormat);
    virtual void BuildQualifiedNameDBLink(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat);
    virtual void BuildQualifiedName(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // Every part, leftmost first, through its BuildSQL, with "." between them.
    void BuildNonQualifiedNameNames(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    // Appends AElementName to AParent: a "dblink" element when there is a link, then
    // one AItemName element per part in stored order. Every part must be an identifier.
    IqvXMLDOMElement SaveToXMLElement(IqvXMLDOMNode AParent, const QString& AElementName,
                                      const QString& AItemName) const;
    // Clears, then reads the "dblink" element and the AItemName elements in order;
    // a part whose attributes cannot be read is dropped.
    void LoadFromXMLElement(IqvXMLDOMElement AElement, const QString& AItemName);

protected:
    using TastTokenList::TastTokenList;

    // The parts from the leftmost down to part ALast, each through its BuildSQL, with "."
    // between them.
    void BuildPartsDownTo(int ALast, TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // A column's name of four parts (database, owner, object, column), or of three with an
    // empty owner, where the provider's database has a separator of its own: the database,
    // that separator, the owner with a dot unless it is empty, then the rest with dots.
    // False, with nothing written, for any other name or provider. In line: most columns
    // are written with one or two parts, which cannot hold a database.
    bool BuildColumnWithDatabase(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
        return Count() >= kDatabaseOwnerObject && BuildColumnWithDatabaseParts(ABuilder, AFormat);
    }

private:
    static constexpr int kDatabaseOwnerObject = 3;
    static constexpr int kDatabaseOwnerObjectColumn = 4;

    bool BuildColumnWithDatabaseParts(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat);
    QString SimpleText(TSQLBuilderFast* ABuilder) const;
};

// True when the name has no parts and no link, or only an empty link (recursively).
bool qvIsQualifiedNameEmpty(const TSQLQualifiedName* AName);

// A qualified name that names a database object in a statement. It writes itself with
// the provider's separators and leaves out the prefixes that name the defaults, as
// the builder's ObjectPrefixSkipping asks.
class TSQLDatabaseObject : public TSQLQualifiedName {
    QV_AST_CLASS(TSQLDatabaseObject)

    // The FROM source this name refers to once bound; not owned, copied by assignment.
    TSQLFromSource* Datasource = nullptr;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;

    // Bound to a source it does not name itself (the t of t.*): the source's alias, or
    // the tokens of its object name, stand before the own parts.
    void GetAllTokensToCompare(std::vector<TastToken*>& AList) const override;
    // The merge of the children, then the object of the bound source with its alias.
    int CalcStatistics() override;
    // Writes the binding into the name (alias or object name as prefix) and unbinds.
    void RestoreColumnPrefix() override;
    void GetReferencedDatasources(TSQLFromSourcesList& AList) override;
    // Rebinds from AFrom to ATo; names are not renamed.
    bool ReplaceReferencesToDatasource(TSQLFromSource* AFrom, TSQLFromSource* ATo,
                                       const TqvFieldRenames* AFieldRenames) override;

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;
    void BuildQualifiedNameNames(TSQLBuilder* ABuilder,
                                 const TSQLBuilderSelectFormat* AFormat) override;
    // Database, schema and object with the provider's separators, skipping defaults.
    void BuildQualifiedNameNamesFull(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TSQLQualifiedName::TSQLQualifiedName;

private:
    // True while bound to a source whose own name this object is.
    bool IsOwnNameOfSource() const;
    // A plain name of the parts from AFirst on, with the link.
    std::unique_ptr<TSQLQualifiedName> DatabasePrefix(int AFirst) const;
};

// A list of qualified names of one SQL context.
class TSQLQualifiedNamesList : public TqvObject {
public:
    TSQLQualifiedNamesList(TqvBaseSQLContext* ASQLContext, bool AOwnsObjects = true);
    ~TSQLQualifiedNamesList() override;
    TSQLQualifiedNamesList(const TSQLQualifiedNamesList&) = delete;
    TSQLQualifiedNamesList& operator=(const TSQLQualifiedNamesList&) = delete;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    bool OwnsObjects() const { return fOwnsObjects; }
    int Count() const { return int(fItems.size()); }
    TSQLQualifiedName* GetItems(int AIndex) const;
    void SetItems(int AIndex, TSQLQualifiedName* AValue);
    TSQLQualifiedName* First() const { return GetItems(0); }
    TSQLQualifiedName* Last() const { return GetItems(Count() - 1); }

    // Takes the name over when the list owns its names. The name must be of this context.
    int Add(TSQLQualifiedName* AName);
    int Add(std::unique_ptr<TSQLQualifiedName> AName) { return Add(AName.release()); }
    // An object name as written; text that is no name raises "Invalid object name".
    int Add(const QString& AText);
    int AddIdentifier(const QString& AText, bool ACaseSensitive);
    int AddBuiltin(const QString& AText);
    void Insert(int AIndex, TSQLQualifiedName* AName);
    // Removes and frees (when owning) the name; answers its former index or -1.
    int Remove(TSQLQualifiedName* AName);
    void Delete(int AIndex);
    // Removes the name without freeing it; the caller owns it then.
    std::unique_ptr<TSQLQualifiedName> Extract(TSQLQualifiedName* AName);
    void Clear();
    int IndexOf(const TSQLQualifiedName* AName) const;

    // Clears, then adds clones, made in this list's context, of all of ASource's names.
    void Assign(const TSQLQualifiedNamesList* ASource);

    int FindByName(const TSQLQualifiedName* AName) const;
    // FindByName's test of the name at AIndex; ANamePart is IdentifierPart (AName).
    bool IsNameAt(int AIndex, const TSQLQualifiedName* AName,
                  const TastTokenIdentifier* ANamePart) const;
    // The name's part 0 when it is an identifier, else null.
    static const TastTokenIdentifier* IdentifierPart(const TSQLQualifiedName* AName);
    // A name as written; -1 also for text that is no name.
    int FindByName(const QString& AText) const;
    void SortByNames();

    QString GetXML(const QString& ARootElement, const QString& AItemsName) const;
    // Replaces the names by those read from AXML; malformed XML raises and changes nothing.
    void SetXML(const QString& AItemsName, const QString& AXML);

private:
    void FreeItem(TSQLQualifiedName* AName) const;

    TqvBaseSQLContext* fSQLContext;
    bool fOwnsObjects;
    std::vector<TSQLQualifiedName*> fItems;
};

// Sort order of two names of one context: the context's CompareQualifiedNames.
int CompareQualifiedNamesForSort(const TSQLQualifiedName* A, const TSQLQualifiedName* B);
