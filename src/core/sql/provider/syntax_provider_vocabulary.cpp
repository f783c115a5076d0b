// The parts of the syntax provider that describe the dialect's words: its keyword
// list, union operators and data-type facts.

#include "core/sql/provider/syntax_provider.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/resources.h"

#include <QMetaObject>

namespace {

const QString kKeywordsResourceType = QStringLiteral("KEYWORDS");

// The resource name of a provider class: its name without the three-letter class
// prefix, followed by "_Keywords", upper-cased.
QString KeywordsResourceName(const QMetaObject* AClass) {
    return (QString::fromLatin1(AClass->className()).mid(3) + QStringLiteral("_Keywords"))
        .toUpper();
}

// One entry per line; CR LF, CR and LF all end a line, and a final line break does
// not start another entry.
QStringList SplitLines(const QByteArray& AText) {
    QString text = QString::fromLatin1(AText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

} // namespace

std::unique_ptr<QStringList> TqvBaseSyntaxProvider::GetKeywords() const {
    auto keywords = std::make_unique<QStringList>();
    const QMetaObject* base = &TqvBaseSyntaxProvider::staticMetaObject;
    for (const QMetaObject* cls = metaObject(); cls != nullptr && cls->inherits(base);
         cls = cls->superClass()) {
        const QString name = KeywordsResourceName(cls);
        if (qvResourceExists(name, kKeywordsResourceType)) {
            *keywords = SplitLines(qvLoadResource(name, kKeywordsResourceType));
            break;
        }
    }
    return keywords;
}

void TqvBaseSyntaxProvider::GetUnionOperatorsList(QStringList* sl) const {
    QV_ASSERT(sl != nullptr);
    *sl = qvNamesOf(fProfile->Names.UnionOperators, ServerProfileVersion());
}

QString TqvBaseSyntaxProvider::NormalizeUnionOperator(const QString& AUnionOperator) const {
    QStringList operators;
    GetUnionOperatorsList(&operators);
    const QString wanted = AUnionOperator.toLower();
    for (const QString& op : operators)
        if (op.toLower() == wanted)
            return op;
    return AUnionOperator;
}

bool TqvBaseSyntaxProvider::IsVariablePrecisionType(const QString& ATypeName) const {
    return ATypeName.compare(QLatin1String("decimal"), Qt::CaseInsensitive) == 0 ||
           ATypeName.compare(QLatin1String("numeric"), Qt::CaseInsensitive) == 0;
}
