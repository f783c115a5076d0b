#include "dialects/universal/universal_server_descriptors.h"

#include <QMetaEnum>

QString qvUniversalServerTypeName(TqvUniversalSyntaxServerType AType) {
    return QString::fromLatin1(
        QMetaEnum::fromType<TqvUniversalSyntaxServerType>().valueToKey(int(AType)));
}
