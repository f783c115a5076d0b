#pragma once

#include "platform/runtime/object.h"

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TqvADOConnection;
class TqvADOMetadataProvider;
class TqvBaseSyntaxProvider;
class TqvQueryBuilder;
class TqvSQLBuilderPlainText;
class TVestrelSqlTextGuard;

// Vestrel's main window: a connection string, the server list (one instance of every
// registered syntax provider, in registration order), the SQL Server connection type, the
// connect-and-load button, the query builder, and the SQL text box that mirrors the
// builder's SQL and hands typed SQL back to it when it loses the focus.
class TForm1 : public QWidget, public TqvObject {
    Q_OBJECT

public:
    explicit TForm1(QWidget* AParent = nullptr);
    ~TForm1() override;

    // Selects the server listed under AServerName; False when the list has none.
    bool SelectServer(const QString& AServerName);
    // The names the server list offers, in its order.
    QStringList ServerNames() const;

    // The window's parts, for the program's entry and for tests.
    TqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }
    QPlainTextEdit* SqlText() const { return fMemo1; }
    // The mark under the SQL text box, shown while the box holds text the builder did not
    // take.
    QLabel* SqlTextState() const { return fSqlTextState; }
    QPlainTextEdit* ConnectionStringText() const { return fMemoConnectionString; }
    QComboBox* ServerList() const { return fComboSyntaxes; }
    QComboBox* ConnectionTypeList() const { return fComboConnectionType; }
    QLabel* ConnectionTypeLabel() const { return fLabel4; }
    QPushButton* LoadButton() const { return fBLoadMetadata; }
    QPushButton* EditConnectionStringButton() const { return fButtonEditConnectionString; }
    TqvADOConnection* Connection() const { return fAdoConnection.get(); }

    // Connects with the current string and server, then loads the schema in the
    // background; raises when no server is selected or the connection fails, leaving
    // the builder as it was.
    void bLoadMetadataClick();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QSize OpeningClientSize() const;
    void CreateControls();
    QWidget* CreateConnectionPanel();
    QWidget* CreateSqlTextPanel(QWidget* AParent);
    void FormCreate();
    void FillServerList();
    TqvBaseSyntaxProvider* SelectedProvider() const;
    bool CurrentProvaiderIsMSSQL() const;
    void UpdateMemoConnectionString();
    void comboSyntaxesClick();
    void ComboConnectionTypeChange();
    void buttonEditConnectionStringClick();
    void DisconnectDatabase();
    void ConnectAndApplyServer();
    void Memo1Exit();
    void qvSQLBuilderPlainText1SQLUpdated(TqvObject* ASender);
    void queryBuilderSleepChanged(TqvObject* ASender);
    void queryBuilderWakeQuery(TqvQueryBuilder* ASender, bool& AAllow);

    // Components the window owns; the widgets belong to the window as their parent.
    std::unique_ptr<TqvADOConnection> fAdoConnection;
    std::unique_ptr<TqvADOMetadataProvider> fQvADOMetadataProvider1;
    std::vector<std::unique_ptr<TqvBaseSyntaxProvider>> fSyntaxProviders;
    TqvQueryBuilder* fQueryBuilder = nullptr;
    std::unique_ptr<TqvSQLBuilderPlainText> fQvSQLBuilderPlainText1;
    QPlainTextEdit* fMemo1 = nullptr;
    QLabel* fSqlTextState = nullptr;
    std::unique_ptr<TVestrelSqlTextGuard> fSqlTextGuard;
    // Set while a new server is handed to the builder.
    bool fApplyingServer = false;
    QPlainTextEdit* fMemoConnectionString = nullptr;
    // The string the window last wrote into the connection-string box.
    QString fOfferedConnectionString;
    QPushButton* fButtonEditConnectionString = nullptr;
    QComboBox* fComboSyntaxes = nullptr;
    QLabel* fLabel4 = nullptr;
    QComboBox* fComboConnectionType = nullptr;
    QPushButton* fBLoadMetadata = nullptr;
};
