#include "model/model_helpers.h"

QString qvAbbreviateSQL(const QString& ASQL) {
    constexpr int kMaxLength = 25;
    QString text = ASQL;
    text.replace(QStringLiteral("SELECT "), QStringLiteral("SEL "), Qt::CaseInsensitive);
    text.replace(QStringLiteral(" FROM "), QStringLiteral(" FRM "), Qt::CaseInsensitive);
    if (text.size() > kMaxLength)
        text = text.left(kMaxLength) + QStringLiteral(" ...");
    return text;
}
