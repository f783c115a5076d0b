#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The "key=value;..." pairs of an ODBC or OLE DB connection string, in order.
// Values may be braced ({a;b}, "}}" for "}") as ODBC writes them, or quoted
// ("a;b" or 'a;b', doubled quotes inside) as OLE DB does.
class TqvConnectionString {
public:
    // Raises EqvDatabaseError for a key without "=" or an unterminated brace or quote.
    static TqvConnectionString Parse(const QString& text);

    // The value of Key (letter case ignored), or a null QString.
    QString Value(const QString& key) const;
    bool Contains(const QString& key) const;
    // Replaces the value of Key, or appends the pair.
    void SetValue(const QString& key, const QString& value);
    void Remove(const QString& key);
    const QList<QPair<QString, QString>>& Pairs() const noexcept { return fPairs; }

    // The ODBC form: values that need it are braced.
    QString ToODBC() const;

private:
    QList<QPair<QString, QString>> fPairs;
};
