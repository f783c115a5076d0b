#pragma once

// Orders of schema objects and fields for display: each comparer answers a negative
// number, 0 or a positive number. Texts compare ignoring letter case, by the user's
// locale.

class TastToken;
class TqvMetadataCollectionItemBase;
class TqvMetadataField;
class TqvMetadataObject;
class TSQLQualifiedName;

// The token texts (both tokens present).
int CompareTokenTexts(const TastToken* A, const TastToken* B);
// Names without a database link first (two links compare by this rule), then fewer
// parts first, then the parts from the outermost qualifier on.
int CompareQualifiedNameParts(const TSQLQualifiedName* A, const TSQLQualifiedName* B);

// Table 0, view 1, procedure 2, synonym 3 (derived classes as their base), anything
// else the largest 32-bit integer.
int MetadataObjectKindOrder(const TqvMetadataObject* AObject);
// 0 for objects of the very same class; otherwise -1 when A's kind comes first, else 1.
int CompareObjectKinds(const TqvMetadataObject* A, const TqvMetadataObject* B);
// Database link, database, schema, then the display name: the alt name when the
// metadata builder of A's context uses alt names and it is not empty, else the name.
int CompareObjectsByFullName(const TqvMetadataObject* A, const TqvMetadataObject* B);
// The kinds first, then as CompareObjectsByFullName.
int CompareObjectsByKindThenFullName(const TqvMetadataObject* A, const TqvMetadataObject* B);
// Database link, database, schema, the kinds, then the display name.
int CompareObjectsByPathThenKind(const TqvMetadataObject* A, const TqvMetadataObject* B);

// The alt name when not empty, else the bare name.
int CompareFieldsByName(const TqvMetadataCollectionItemBase* A,
                        const TqvMetadataCollectionItemBase* B);
// The description, then as CompareFieldsByName.
int CompareFieldsByShortDescription(const TqvMetadataCollectionItemBase* A,
                                    const TqvMetadataCollectionItemBase* B);
int CompareFieldsByLongDescription(const TqvMetadataCollectionItemBase* A,
                                   const TqvMetadataCollectionItemBase* B);
