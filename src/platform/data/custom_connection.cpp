#include "platform/data/custom_connection.h"

TqvCustomConnection::TqvCustomConnection(QObject* owner)
    : QObject(owner) {}

void TqvCustomConnection::Open() {
    if (!Connected())
        DoConnect();
}

void TqvCustomConnection::Close() {
    DoDisconnect();
}

void TqvCustomConnection::SetConnected(bool value) {
    if (value)
        Open();
    else
        Close();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_custom_connection.cpp"
