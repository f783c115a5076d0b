// The load-metadata wizard's last page: the load of every chosen database into the
// working container, written into the edited container, with a running log.

#include "widgets/dialogs/metadata_container_load.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

const QString kStepSucceeded = QStringLiteral("success");
const QString kLoadFailedLine = QStringLiteral("Loading FAILED. Error message: ");

// Copies the default database and schemas of ASource where ATarget has none.
void CopyMissingDefaults(TqvMetadataContainer* ATarget, const TqvMetadataContainer* ASource) {
    // A value the target already has is kept. When several databases are loaded, the first that
    // brings a default sets it, and later ones no longer change it.
    if (qvIsQualifiedNameEmpty(ATarget->DefaultDatabaseName()) &&
        !qvIsQualifiedNameEmpty(ASource->DefaultDatabaseName()))
        ATarget->SetDefaultDatabaseName(ASource->DefaultDatabaseName());
    if (ATarget->DefaultSchemaNames()->Count() == 0 && ASource->DefaultSchemaNames()->Count() > 0)
        ATarget->SetDefaultSchemaNames(ASource->DefaultSchemaNames());
}

// Adds a copy of AObject, made on ATarget's context, to ATarget.
void AddLoadedCopy(TqvMetadataContainer* ATarget, TqvMetadataObject* AObject) {
    // Clone returns the base type, so ownership is released and taken up again as
    // TqvMetadataObject, which Add needs. AObject stays where it is, so it can be copied into more
    // than one target.
    std::unique_ptr<TqvMetadataBase> copy = AObject->Clone(ATarget, ATarget->SQLContext());
    ATarget->Add(
        std::unique_ptr<TqvMetadataObject>(static_cast<TqvMetadataObject*>(copy.release())));
}

} // namespace

// Returns only when the load is over. The page is switched and Back, Next and Load are disabled
// first, so that none of them can start another step meanwhile.
void TfqvQBMetadataContainerLoad::ShowLoadingPage() {
    ActivateCurrentPage();
    bPrev->setEnabled(false);
    bNext->setEnabled(false);
    bLoad->setEnabled(false);
    UpdateButtons(false);
    RunLoading();
}

void TfqvQBMetadataContainerLoad::RunLoading() {
    fLoadFailed = false;
    try {
        // Done once, before the loop: each database adds its objects to the edited container, and
        // clearing it for each would keep only those of the last.
        if (cbClearBeforeLoading->isChecked())
            fEditedMetadataContainer->Clear();
        if (!SupportsDatabases() || fDatabases->Count() == 0) {
            LoadDatabase(nullptr);
        } else {
            for (int i = 0; i < lDatabases->count(); ++i) {
                const QListWidgetItem* item = lDatabases->item(i);
                if (item->checkState() != Qt::Checked)
                    continue;
                const TSQLQualifiedName* database =
                    fDatabases->GetItems(item->data(Qt::UserRole).toInt());
                // Null stands for the default database. Addresses are compared, not names, so
                // fDefaultDatabase matches only if it points to the entry inside fDatabases.
                LoadDatabase(database == fDefaultDatabase ? nullptr : database);
            }
        }
        // The file is written from the container that receives loaded objects only, since the
        // edited one may also hold objects from before.
        if (fMustSaveToFile)
            fLoadedMetadataContainer->SaveToXMLFile(XMLFileName());
    } catch (const std::exception& error) {
        // An exception that arrives here ends the whole load: the remaining databases are skipped,
        // and fLoadSucceeded and fCloseResult keep the values they had.
        LogFailure(error);
        return;
    }
    // A load whose log reports a failure is not reported as a success.
    AddLogLine(fLoadFailed ? QStringLiteral("Loading completed with errors...")
                           : QStringLiteral("Loading completed successfully..."));
    fLoadSucceeded = !fLoadFailed;
    fCloseResult = fLoadSucceeded ? QDialog::Accepted : QDialog::Rejected;
}

void TfqvQBMetadataContainerLoad::LoadDatabase(const TSQLQualifiedName* ADatabase) {
    AddLogLine(QString());
    TqvMetadataContainer* working = fTemporaryMetadataContainer.get();
    // Emptied for each database, so that WriteToEditedContainer does not copy the objects of the
    // previous one again.
    working->Clear();
    AddLogLine(ADatabase ? QStringLiteral("Loading metadata from database ") +
                               ADatabase->QualifiedName() + QStringLiteral("...")
                         : QStringLiteral("Loading metadata from default database..."));
    TqvBaseSQLContext* context = fTemporarySQLContext.get();
    TqvBaseMetadataProvider* provider = context->MetadataProvider();
    QObject* connection = provider ? provider->GetConnection() : nullptr;
    qvInUpdateBracket(*working, [&] {
        RunLoadStep(QStringLiteral("Loading metadata object list..."), [&] {
            context->LoadMetadataObjects(connection, working, fMetadataFilter.get(), ADatabase);
        });
        RunLoadStep(QStringLiteral("Loading metadata relation list..."), [&] {
            context->LoadMetadataRelations(connection, working, fMetadataFilter.get(), ADatabase);
        });
        RunLoadStep(QStringLiteral("Loading custom aggregate list..."), [&] {
            context->LoadMetadataCustomAggregateNames(connection, working, ADatabase);
        });
    });
    // Runs before LoadObjectFields, so no fields are fetched for objects that are dropped. It
    // counts down because Delete moves the later items up by one place: with system objects at 2
    // and 3 it deletes 3, then 2. Counting up, the second would slip to 2 while i went on to 3.
    if (cbDontLoadSystemObjects->isChecked())
        for (int i = working->Count() - 1; i >= 0; --i)
            if (working->GetItems(i)->System())
                working->Delete(i);
    AddLogLine(QString::number(working->Count()) + QStringLiteral(" objects found..."));
    LoadObjectFields();
    WriteToEditedContainer();
}

// A step that works ends its own line, as in "Loading metadata object list...success". One that
// throws gets a separate error line and sets fLoadFailed, but the exception stops here, so the
// steps after it still run.
void TfqvQBMetadataContainerLoad::RunLoadStep(const QString& ALine,
                                              const std::function<void()>& AStep) {
    AddLogLine(ALine);
    try {
        AStep();
    } catch (const std::exception& error) {
        LogFailure(error);
        return;
    }
    AppendToLastLogLine(kStepSucceeded);
}

void TfqvQBMetadataContainerLoad::LoadObjectFields() {
    TqvMetadataContainer* working = fTemporaryMetadataContainer.get();
    TqvBaseMetadataProvider* provider = fTemporarySQLContext->MetadataProvider();
    QObject* connection = provider ? provider->GetConnection() : nullptr;
    for (int i = 0; i < working->Count(); ++i) {
        TqvMetadataObject* object = working->GetItems(i);
        AddLogLine(QStringLiteral("Loading fields list for object ") +
                   object->FullNameStrNotQuoted() + QStringLiteral("..."));
        object->LoadFields(connection);
        // A list that is not loaded marks the whole load as failed, and the loop goes on with the
        // next object. An exception from LoadFields is not caught here: it goes up to RunLoading,
        // and this database is then not written.
        const bool loaded = object->GetFields()->Loaded();
        fLoadFailed = fLoadFailed || !loaded;
        AppendToLastLogLine(loaded ? kStepSucceeded : QStringLiteral("FAILED"));
    }
}

void TfqvQBMetadataContainerLoad::WriteToEditedContainer() {
    AddLogLine(QStringLiteral("Writing metadata to MetadataContainer..."));
    TqvMetadataContainer* working = fTemporaryMetadataContainer.get();
    // Each target gets copies of its own, made on its own context, because Add takes ownership of
    // what it is given.
    for (TqvMetadataContainer* target :
         {fEditedMetadataContainer, fLoadedMetadataContainer.get()}) {
        qvInUpdateBracket(*target, [&] {
            CopyMissingDefaults(target, working);
            for (int i = 0; i < working->Count(); ++i)
                AddLoadedCopy(target, working->GetItems(i));
        });
    }
    AppendToLastLogLine(kStepSucceeded);
}

void TfqvQBMetadataContainerLoad::AddLogLine(const QString& ALine) {
    mLog->appendPlainText(ALine);
}

void TfqvQBMetadataContainerLoad::AppendToLastLogLine(const QString& AText) {
    if (mLog->document()->isEmpty()) {
        AddLogLine(AText);
        return;
    }
    // textCursor() gives a copy, so it is set back afterwards; that also scrolls the log to the
    // newest text. Moving to the end first keeps the text off the place where the user last
    // clicked.
    QTextCursor cursor = mLog->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(AText);
    mLog->setTextCursor(cursor);
}

void TfqvQBMetadataContainerLoad::LogFailure(const std::exception& AError) {
    // Stays set until the next RunLoading, so one logged failure is enough to deny the final
    // success message.
    fLoadFailed = true;
    AddLogLine(kLoadFailedLine + qvExceptionMessage(AError));
}
