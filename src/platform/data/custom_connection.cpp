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
