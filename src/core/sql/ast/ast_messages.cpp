/*
 * Looks a message up by key in the global localizer, if there is one, and fills in its
 * placeholders.
 */
#include "core/sql/ast/ast_messages.h"

#include "core/foundation/localizers.h"
#include "platform/runtime/exceptions.h"

QString qvAstMessage(const TqvAstMessage& AMessage, std::initializer_list<TqvFormatArg> AArgs) {
    const QString defaultText = QString::fromUtf8(AMessage.DefaultText);
    const TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    const QString text =
        localizer ? localizer->ReadWideString(QString::fromLatin1(AMessage.Key), defaultText)
                  : defaultText;
    // Without arguments the text skips qvFormat, so placeholder characters in it stay as written.
    if (AArgs.size() == 0)
        return text;
    try {
        return qvFormat(text, AArgs);
    } catch (const EqvConvertError&) {
        return qvFormat(defaultText, AArgs);
    }
}
