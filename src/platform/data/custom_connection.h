#pragma once

#include <QObject>

// The common base of database connection components: something that opens and
// closes and tells whether it is open. Descendants publish their own properties
// (the connection settings first, then Connected, so that a streamed component
// has its settings before it connects).
class TqvCustomConnection : public QObject {
    Q_OBJECT
public:
    explicit TqvCustomConnection(QObject* owner = nullptr);

    // Opens the connection; raises EqvDatabaseError when it cannot, and then stays closed.
    void Open();
    void Close();
    bool Connected() const { return GetConnected(); }
    void SetConnected(bool value);

protected:
    virtual void DoConnect() = 0;
    virtual void DoDisconnect() = 0;
    virtual bool GetConnected() const = 0;
};
