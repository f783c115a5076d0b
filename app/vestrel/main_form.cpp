// Vestrel's main window: its controls, the server list and connection strings, connecting
// and loading, and the two directions of the SQL text.

#include "vestrel/main_form.h"

#include "ado/ado_metadata_provider.h"
#include "ado/data_link_dialog.h"
#include "core/sql/builder/select_format.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "model/sql_builder_component_plain_text.h"
#include "platform/ado/ado_connection.h"
#include "platform/runtime/component_stream.h"
#include "platform/runtime/exceptions.h"
#include "vestrel/server_connections.h"
#include "vestrel/sql_text_guard.h"
#include "widgets/application.h"
#include "widgets/query_builder.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 717;
constexpr int kClientHeight = 645;
constexpr int kConnectionPanelHeight = 199;
constexpr int kSqlTextHeight = 113;
constexpr int kConnectionStringHeight = 46;
constexpr int kLabelColumnWidth = 94;
constexpr int kLoadButtonWidth = 307;
constexpr int kHintBorderWidth = 3;
constexpr int kHintLines = 3;

const char* const kMSSQLProviderClass = "TqvMSSQLSyntaxProvider";

// Gives ALabel the look of a hint: framed, on the tooltip colour, its text wrapped.
void ApplyHintLook(QLabel* ALabel) {
    ALabel->setWordWrap(true);
    ALabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ALabel->setFrameShape(QFrame::Box);
    ALabel->setMargin(kHintBorderWidth);
    ALabel->setAutoFillBackground(true);
    QPalette palette = ALabel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
    ALabel->setPalette(palette);
}

// The hint box at the top: three numbered steps.
QLabel* CreateHint(QWidget* AParent) {
    auto* hint = new QLabel(QStringLiteral("1. Paste or Edit connection string\n"
                                           "2. Select Server\n"
                                           "3. Connect and Load Database Schema"),
                            AParent);
    ApplyHintLook(hint);
    // All three steps stay readable when the connection-type row takes its place too.
    const int frameAndMargins = 2 * (hint->frameWidth() + kHintBorderWidth);
    hint->setMinimumHeight(kHintLines * hint->fontMetrics().lineSpacing() + frameAndMargins);
    return hint;
}

// Runs a handler of a user's action. Its error is shown by the application's exception
// handler from here: an exception thrown back through Qt's input dispatch would leave that
// dispatch's allocations behind.
template <class THandler>
void RunHandler(THandler AHandler) {
    try {
        AHandler();
    } catch (...) {
        qvHandleException(std::current_exception());
    }
}

} // namespace

TForm1::TForm1(QWidget* AParent)
    : QWidget(AParent)
    , fAdoConnection(std::make_unique<TqvADOConnection>())
    , fQvADOMetadataProvider1(std::make_unique<TqvADOMetadataProvider>())
    , fOfferedConnectionString(qvDefaultConnectionString()) {
    setWindowTitle(QStringLiteral("Quorvane + Vestrel"));
    resize(OpeningClientSize());
    fAdoConnection->SetConnectionString(qvDefaultConnectionString());
    fAdoConnection->SetLoginPrompt(false);
    fQvADOMetadataProvider1->SetConnection(fAdoConnection.get());
    CreateControls();
    FormCreate();
}

TForm1::~TForm1() {
    // The builder goes first: its background load and its bindings use the components.
    fQvSQLBuilderPlainText1->SetQueryBuilder(nullptr);
    fQueryBuilder->OnSleep = {};
    fQueryBuilder->OnWake = {};
    fQueryBuilder->OnWakeQuery = {};
    delete fQueryBuilder;
}

QSize TForm1::OpeningClientSize() const {
    // The designed size, within the room the screen leaves for the window and its frame:
    // a window taller or wider than the screen hides its edges and the controls there.
    const QStyle* look = style();
    const int frame = look->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QSize decoration(2 * frame, look->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * frame);
    const QSize room = screen()->availableGeometry().size() - decoration;
    return QSize(kClientWidth, kClientHeight).boundedTo(room);
}

void TForm1::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CreateConnectionPanel());
    auto* splitter = new QSplitter(Qt::Vertical, this);
    fQueryBuilder = new TqvQueryBuilder(splitter);
    fQueryBuilder->SetMetadataProvider(fQvADOMetadataProvider1.get());
    splitter->addWidget(fQueryBuilder);
    splitter->addWidget(CreateSqlTextPanel(splitter));
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({kClientHeight - kConnectionPanelHeight - kSqlTextHeight, kSqlTextHeight});
    layout->addWidget(splitter, 1);

    fQvSQLBuilderPlainText1 = std::make_unique<TqvSQLBuilderPlainText>();
    TSQLBuilderSelectFormat* format = fQvSQLBuilderPlainText1->ExpressionsSubQueryFormat();
    format->SetMainPartsFromNewLine(false);
    format->FromClauseFormat()->SetNewLineAfterDatasource(false);
    fQvSQLBuilderPlainText1->SetOnSQLUpdated(
        TNotifyEvent(this, &TForm1::qvSQLBuilderPlainText1SQLUpdated));
    fQvSQLBuilderPlainText1->SetQueryBuilder(fQueryBuilder);

    fQueryBuilder->OnSleep = TNotifyEvent(this, &TForm1::queryBuilderSleepChanged);
    fQueryBuilder->OnWake = TNotifyEvent(this, &TForm1::queryBuilderSleepChanged);
    fQueryBuilder->OnWakeQuery = TqvWakeQueryEvent(this, &TForm1::queryBuilderWakeQuery);
}

QWidget* TForm1::CreateSqlTextPanel(QWidget* AParent) {
    auto* panel = new QWidget(AParent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fMemo1 = new QPlainTextEdit(QStringLiteral("Memo1"), panel);
    fMemo1->setObjectName(QStringLiteral("Memo1"));
    fMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    fMemo1->installEventFilter(this);
    fSqlTextState = new QLabel(panel);
    fSqlTextState->setObjectName(QStringLiteral("sqlTextState"));
    ApplyHintLook(fSqlTextState);
    layout->addWidget(fSqlTextState);
    layout->addWidget(fMemo1, 1);
    fSqlTextGuard = std::make_unique<TVestrelSqlTextGuard>(fMemo1, fSqlTextState, fQueryBuilder);
    return panel;
}

QWidget* TForm1::CreateConnectionPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    // At least its designed height; taller when its rows need more (the connection-type
    // row shows for SQL Server, and fonts differ from the design).
    panel->setMinimumHeight(kConnectionPanelHeight);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(panel);
    grid->setColumnMinimumWidth(0, kLabelColumnWidth);
    grid->setColumnStretch(1, 1);
    grid->addWidget(CreateHint(panel), 0, 0, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Connection string:"), panel), 1, 0, Qt::AlignTop);
    fMemoConnectionString = new QPlainTextEdit(fOfferedConnectionString, panel);
    fMemoConnectionString->setObjectName(QStringLiteral("memoConnectionString"));
    fMemoConnectionString->setFixedHeight(kConnectionStringHeight);
    grid->addWidget(fMemoConnectionString, 1, 1);
    fButtonEditConnectionString = new QPushButton(QStringLiteral("Edit..."), panel);
    grid->addWidget(fButtonEditConnectionString, 1, 2, Qt::AlignTop);
    connect(fButtonEditConnectionString, &QPushButton::clicked, this,
            [this] { RunHandler([this] { buttonEditConnectionStringClick(); }); });

    grid->addWidget(new QLabel(QStringLiteral("Server"), panel), 2, 0);
    fComboSyntaxes = new QComboBox(panel);
    fComboSyntaxes->setObjectName(QStringLiteral("comboSyntaxes"));
    grid->addWidget(fComboSyntaxes, 2, 1);
    connect(fComboSyntaxes, &QComboBox::activated, this,
            [this] { RunHandler([this] { comboSyntaxesClick(); }); });

    fLabel4 = new QLabel(QStringLiteral("Connection type"), panel);
    grid->addWidget(fLabel4, 3, 0);
    fComboConnectionType = new QComboBox(panel);
    fComboConnectionType->addItems({QStringLiteral("Windows authentication"),
                                    QStringLiteral("SQL Server authentication"),
                                    QStringLiteral("Azure Active Directory")});
    fComboConnectionType->setCurrentIndex(ctAzureActiveDirectory);
    grid->addWidget(fComboConnectionType, 3, 1);
    connect(fComboConnectionType, &QComboBox::currentIndexChanged, this,
            [this] { RunHandler([this] { ComboConnectionTypeChange(); }); });

    fBLoadMetadata = new QPushButton(QStringLiteral("Connect and Load Database Schema..."), panel);
    fBLoadMetadata->setFixedWidth(kLoadButtonWidth);
    grid->addWidget(fBLoadMetadata, 4, 0, 1, 2, Qt::AlignLeft);
    connect(fBLoadMetadata, &QPushButton::clicked, this,
            [this] { RunHandler([this] { bLoadMetadataClick(); }); });
    return panel;
}

void TForm1::FormCreate() {
    setWindowTitle(windowTitle() + QStringLiteral(" x64 "));
    FillServerList();
    comboSyntaxesClick();
}

void TForm1::FillServerList() {
    TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
    int selected = -1;
    for (int i = 0; i < registry->Count(); ++i) {
        std::unique_ptr<QObject> instance(qvCreateComponent(*registry->GetItems(i), nullptr));
        auto* provider = dynamic_cast<TqvBaseSyntaxProvider*>(instance.get());
        if (provider == nullptr)
            continue;
        instance.release();
        fSyntaxProviders.emplace_back(provider);
        fComboSyntaxes->addItem(provider->ServerName());
        if (selected < 0 && provider->inherits(kMSSQLProviderClass))
            selected = fComboSyntaxes->count() - 1;
    }
    // Without SQL Server in the list no server is chosen until the user chooses one.
    fComboSyntaxes->setCurrentIndex(selected);
    UpdateMemoConnectionString();
}

bool TForm1::SelectServer(const QString& AServerName) {
    const int index = fComboSyntaxes->findText(AServerName);
    if (index < 0)
        return false;
    fComboSyntaxes->setCurrentIndex(index);
    comboSyntaxesClick();
    return true;
}

QStringList TForm1::ServerNames() const {
    QStringList names;
    for (int i = 0; i < fComboSyntaxes->count(); ++i)
        names.append(fComboSyntaxes->itemText(i));
    return names;
}

TqvBaseSyntaxProvider* TForm1::SelectedProvider() const {
    const int index = fComboSyntaxes->currentIndex();
    return index < 0 ? nullptr : fSyntaxProviders[size_t(index)].get();
}

bool TForm1::CurrentProvaiderIsMSSQL() const {
    TqvBaseSyntaxProvider* provider = SelectedProvider();
    return provider != nullptr && provider->inherits(kMSSQLProviderClass);
}

void TForm1::UpdateMemoConnectionString() {
    // A string the user typed, pasted or edited stays: choosing the server is the step
    // after it. An untouched or emptied box takes the string of the server chosen.
    const QString current = fMemoConnectionString->toPlainText();
    if (current != fOfferedConnectionString && !current.trimmed().isEmpty())
        return;
    fOfferedConnectionString =
        qvServerConnectionString(fComboSyntaxes->currentText(), CurrentProvaiderIsMSSQL(),
                                 fComboConnectionType->currentIndex());
    fMemoConnectionString->setPlainText(fOfferedConnectionString);
}

void TForm1::comboSyntaxesClick() {
    const bool isMSSQL = CurrentProvaiderIsMSSQL();
    fLabel4->setVisible(isMSSQL);
    fComboConnectionType->setVisible(isMSSQL);
    UpdateMemoConnectionString();
}

void TForm1::ComboConnectionTypeChange() {
    UpdateMemoConnectionString();
}

void TForm1::buttonEditConnectionStringClick() {
    DisconnectDatabase();
    fMemoConnectionString->setPlainText(
        qvPromptDataSource(this, fMemoConnectionString->toPlainText()));
}

void TForm1::DisconnectDatabase() {
    fAdoConnection->SetConnected(false);
}

void TForm1::ConnectAndApplyServer() {
    TqvBaseSyntaxProvider* provider = SelectedProvider();
    if (provider == nullptr)
        throw EqvException(QStringLiteral("Please select Server!"));
    // The connection is opened before the builder is touched, so that a string that does
    // not connect leaves the builder, its dialect and its schema as they were.
    const QString previous = fAdoConnection->ConnectionString();
    DisconnectDatabase();
    fAdoConnection->SetConnectionString(fMemoConnectionString->toPlainText().trimmed());
    try {
        fAdoConnection->SetConnected(true);
    } catch (...) {
        fAdoConnection->SetConnectionString(previous);
        throw;
    }
    const QScopedValueRollback applyingServer(fApplyingServer, true);
    fQueryBuilder->SetSyntaxProvider(provider);
}

void TForm1::bLoadMetadataClick() {
    ConnectAndApplyServer();
    // The schema of this connection replaces whatever the builder held, also when the
    // server changed since the last load.
    fQueryBuilder->RefreshMetadataAsync();
}

bool TForm1::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == fMemo1 && AEvent->type() == QEvent::FocusOut)
        RunHandler([this] { Memo1Exit(); });
    return QWidget::eventFilter(AWatched, AEvent);
}

void TForm1::Memo1Exit() {
    fSqlTextGuard->HandOver();
}

void TForm1::qvSQLBuilderPlainText1SQLUpdated(TqvObject*) {
    fSqlTextGuard->ShowBuilderSql(fQvSQLBuilderPlainText1->Sql());
}

void TForm1::queryBuilderSleepChanged(TqvObject*) {
    fSqlTextGuard->UpdateState();
}

void TForm1::queryBuilderWakeQuery(TqvQueryBuilder*, bool& AAllow) {
    // A new server is no change the user made to the design: the kept text stays.
    AAllow = !fApplyingServer && fSqlTextGuard->ConfirmWake();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_main_form.cpp"
