#pragma once

// Syntax providers registered only by the tests: one that recognises SQLite through its
// catalog probe, and three whose answers the test sets.

#include "core/metadata/catalog/catalog_access_sqlite.h"
#include "core/sql/provider/syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

// Speaks the universal dialect and recognises SQLite.
class TSQLiteOnlyProvider : public TqvUniversalSyntaxProvider {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSQLiteOnlyProvider(QObject* AOwner = nullptr)
        : TqvUniversalSyntaxProvider(AOwner) {}
    TqvSyntaxSupportConectedServer IsSupportConnectedServer(TqvBaseMetadataProvider* AProvider,
                                                            QObject* AConnection) override {
        return ProbeSQLiteServer(AProvider, AConnection);
    }
    QString ServerName() const override { return QStringLiteral("SQLite only"); }
};

// Answers what the test put into Answer; counts its instances.
template <int N>
class TAnsweringProviderBase : public TqvBaseSyntaxProvider {
public:
    explicit TAnsweringProviderBase(QObject* AOwner)
        : TqvBaseSyntaxProvider(AOwner) {
        ++Created;
    }
    TqvSyntaxSupportConectedServer IsSupportConnectedServer(TqvBaseMetadataProvider*,
                                                            QObject*) override {
        return Answer;
    }
    static inline TqvSyntaxSupportConectedServer Answer = scsDontKnow;
    static inline int Created = 0;
};

class TAnsweringProviderA : public TAnsweringProviderBase<0> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAnsweringProviderA(QObject* AOwner = nullptr)
        : TAnsweringProviderBase(AOwner) {}
};

class TAnsweringProviderB : public TAnsweringProviderBase<1> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAnsweringProviderB(QObject* AOwner = nullptr)
        : TAnsweringProviderBase(AOwner) {}
};

class TAnsweringProviderC : public TAnsweringProviderBase<2> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAnsweringProviderC(QObject* AOwner = nullptr)
        : TAnsweringProviderBase(AOwner) {}
};
