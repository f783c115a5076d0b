/*
 * Runs a properties dialog through cancel, a refused OK and an accepted OK, then checks that the
 * model's message boxes reach the dialog service and that exceptions thrown in event handlers go
 * no further. Edit blocks while the dialog is modal, so WhileModal queues the user's actions on
 * timers beforehand and they run inside the dialog's own event loop. The scripted dialog service
 * is a single shared instance that records each box in Shown and answers from prepared lists.
 * Tests that count boxes therefore need it reset first.
 */
#include "model/user_interaction.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/object.h"
#include "widgets/application.h"
#include "widgets/dialogs/dialog_user_interaction.h"
#include "widgets/dialogs/properties_form.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// The object a properties dialog edits.
class NamedObject : public TqvObject {
public:
    // The starting value matters: tests compare against "Orders" to prove that nothing was written
    // back.
    QString Name = QStringLiteral("Orders");
};

// A properties dialog with a name field: an empty name cannot be accepted.
class NameForm : public TqvQBPropertiesForm {
public:
    // The form is the Qt parent of the layout and of the three widgets, so it deletes them and the
    // raw pointers need no cleanup.
    NameForm() {
        auto* layout = new QVBoxLayout(this);
        NameEdit = new QLineEdit(this);
        Ok = new QPushButton(QStringLiteral("OK"), this);
        Cancel = new QPushButton(QStringLiteral("Cancel"), this);
        layout->addWidget(NameEdit);
        layout->addWidget(Ok);
        layout->addWidget(Cancel);
        connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit* NameEdit;
    QPushButton* Ok;
    QPushButton* Cancel;
    // These count the calls of the three overrides below. Nothing sets them back to zero, so a
    // second Edit on the same form would add to them.
    int Loads = 0, Checks = 0, Saves = 0;

protected:
    // The cast is unchecked, so a NameForm may only be given a NamedObject to edit.
    void LoadProps() override {
        ++Loads;
        NameEdit->setText(static_cast<NamedObject*>(obj)->Name);
    }
    // Refusal is signalled by throwing, not by a return value. The counter goes up before the
    // throw, so refused attempts count as well.
    void CheckCanClose() override {
        ++Checks;
        if (NameEdit->text().isEmpty())
            throw EqvException(QStringLiteral("The name must not be empty."));
    }
    // Runs only after CheckCanClose has returned without throwing, so an empty name never gets
    // here.
    void SaveProps() override {
        ++Saves;
        static_cast<NamedObject*>(obj)->Name = NameEdit->text();
    }
};

// Runs each step, in order, once the dialog runs modally; the last step should close it.
void WhileModal(std::vector<std::function<void(QWidget*)>> ASteps) {
    // Both objects live on the heap because WhileModal returns before the first timer fires; the
    // closure keeps them alive from then on.
    auto steps = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(ASteps));
    auto next = std::make_shared<std::function<void()>>();
    *next = [steps, next] {
        // The dialog may not be up yet when the timer fires. In that case no step is used up and
        // the same function tries again 5 ms later.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            QTimer::singleShot(5, *next);
            return;
        }
        // The step is copied out before its slot is erased, so it stays valid while it runs. The
        // next one is scheduled only after it returns, which keeps the steps in order.
        auto step = steps->front();
        steps->erase(steps->begin());
        step(modal);
        if (!steps->empty())
            QTimer::singleShot(5, *next);
        else
            *next = nullptr; // breaks the cycle of shared pointers
    };
    // The timer gets its own copy of the function. That is why the last step can empty *next
    // without destroying the closure that is still running.
    QTimer::singleShot(0, *next);
}

// GoogleTest builds a new fixture for each test, so the counters start at 0 and the name at
// "Orders". The dialog service outlives the fixture and has to be reset by hand.
class PropertiesFormTest : public ::testing::Test {
protected:
    void SetUp() override { Dialogs().Reset(); }
    void TearDown() override { Dialogs().Reset(); }
    static TScriptedDialogService& Dialogs() { return TScriptedDialogService::Instance(); }

    NamedObject fObject;
    NameForm fForm;
};

// The name is emptied before Cancel is clicked. OK would refuse that name, so zero checks and no
// box show that cancelling bypasses the validation and not just the saving.
TEST_F(PropertiesFormTest, CancelLeavesTheObjectWithoutChecking) {
    WhileModal({[&](QWidget*) {
        fForm.NameEdit->setText(QString());
        QTest::mouseClick(fForm.Cancel, Qt::LeftButton);
    }});
    EXPECT_FALSE(fForm.Edit(&fObject, nullptr));
    EXPECT_EQ(fForm.Loads, 1);
    EXPECT_EQ(fForm.Checks, 0);
    EXPECT_EQ(fForm.Saves, 0);
    EXPECT_EQ(fObject.Name, QStringLiteral("Orders"));
    EXPECT_TRUE(Dialogs().Shown.empty());
}

// The first step triggers the exception, which the form turns into an error box while staying
// modal; the second step must find the same form. The two clicks on OK give two checks but one
// save.
TEST_F(PropertiesFormTest, ARefusedOkKeepsTheDialogOpenAndShowsWhy) {
    WhileModal({[&](QWidget* AModal) {
                    EXPECT_EQ(AModal, &fForm);
                    fForm.NameEdit->setText(QString());
                    QTest::mouseClick(fForm.Ok, Qt::LeftButton);
                },
                [&](QWidget* AModal) {
                    EXPECT_EQ(AModal, &fForm) << "still open";
                    ASSERT_EQ(Dialogs().Shown.size(), 1u);
                    const TScriptedDialogService::TShown& shown = Dialogs().Shown[0];
                    EXPECT_EQ(shown.Dialog, TScriptedDialogService::dlgMessage);
                    EXPECT_EQ(shown.Kind, mbkError);
                    EXPECT_EQ(shown.Caption, QStringLiteral("Error"));
                    EXPECT_EQ(shown.Text, QStringLiteral("The name must not be empty."));
                    EXPECT_EQ(shown.Parent, &fForm);
                    EXPECT_EQ(fObject.Name, QStringLiteral("Orders")) << "nothing saved yet";
                    // The field was emptied by the first step, so the typed keys make up the whole
                    // name.
                    QTest::keyClicks(fForm.NameEdit, QStringLiteral("Customers"));
                    QTest::mouseClick(fForm.Ok, Qt::LeftButton);
                }});
    EXPECT_TRUE(fForm.Edit(&fObject, nullptr));
    EXPECT_EQ(fForm.Checks, 2);
    EXPECT_EQ(fForm.Saves, 1);
    EXPECT_EQ(fObject.Name, QStringLiteral("Customers"));
}

// Uses the base form itself, without NameForm's overrides, so accepting it has nothing to store
// and the name stays "Orders".
TEST_F(PropertiesFormTest, TheBaseDialogReturnsTrueOnOk) {
    TqvQBPropertiesForm form;
    form.SetPosition(poScreenCenter);
    WhileModal({[](QWidget* AModal) { static_cast<QDialog*>(AModal)->accept(); }});
    EXPECT_TRUE(form.Edit(&fObject, nullptr));
    EXPECT_EQ(fObject.Name, QStringLiteral("Orders"));
    EXPECT_EQ(form.SQLContext(), nullptr);

    // Through the model's interface, closing the window cancels.
    IqvPropertiesDialog& dialog = form;
    // The first script was used up by the first Edit, so the second run needs one of its own.
    WhileModal({[](QWidget* AModal) { AModal->close(); }});
    EXPECT_FALSE(dialog.Edit(static_cast<TqvQueryBuilderControlOwner*>(nullptr), nullptr));
}

// Only the module's own exception type becomes a box, as in the refused OK above. Calling done
// directly, with no event loop in between, lets the exception reach EXPECT_THROW.
TEST_F(PropertiesFormTest, OtherExceptionsPropagate) {
    class FailingForm : public TqvQBPropertiesForm {
    protected:
        void CheckCanClose() override { throw std::runtime_error("broken"); }
    } form;
    EXPECT_THROW(form.done(QDialog::Accepted), std::runtime_error);
    EXPECT_TRUE(Dialogs().Shown.empty());
}

// Answers are taken in order, and a confirmation without a scripted answer counts as refused.
// Three confirmations, two input queries and one message make six records, so index 3 is the first
// input query and index 5 the message.
TEST(DialogUserInteractionTest, TheModelsBoxesGoThroughTheDialogService) {
    TScriptedDialogService& dialogs = TScriptedDialogService::Instance();
    dialogs.Reset();
    IqvUserInteraction& interaction = qvUserInteraction();
    EXPECT_NE(dynamic_cast<TqvDialogUserInteraction*>(&interaction), nullptr)
        << "installed by the widgets' start-up";
    dialogs.ConfirmAnswers = {true, false};
    EXPECT_TRUE(interaction.Confirm(QStringLiteral("Remove the CTE?")));
    EXPECT_FALSE(interaction.Confirm(QStringLiteral("Remove the CTE?")));
    EXPECT_FALSE(interaction.Confirm(QStringLiteral("Unscripted")));
    dialogs.InputAnswers = {QStringLiteral("cte2"), std::nullopt};
    QString value = QStringLiteral("cte1");
    EXPECT_TRUE(interaction.InputQuery(QStringLiteral("Rename"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, QStringLiteral("cte2"));
    // The empty answer stands for a cancelled query: the variable keeps "cte2" from the query
    // before.
    EXPECT_FALSE(interaction.InputQuery(QStringLiteral("Rename"), QStringLiteral("Name:"), value));
    EXPECT_EQ(value, QStringLiteral("cte2"));
    interaction.ShowMessage(mbkWarning, QStringLiteral("Warning"), QStringLiteral("Careful"));
    ASSERT_EQ(dialogs.Shown.size(), 6u);
    EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Confirm"));
    EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("Remove the CTE?"));
    EXPECT_EQ(dialogs.Shown[3].Text, QStringLiteral("Name:"));
    EXPECT_EQ(dialogs.Shown[5].Kind, mbkWarning);
    EXPECT_EQ(dialogs.Shown[5].Text, QStringLiteral("Careful"));
    dialogs.Reset();
}

// A widget whose handler of one event type raises. The event is our own and sent
// straight to the widget: a mouse event thrown through Qt's input dispatch would leave
// that dispatch's own allocations behind, which is not what this test is about.
class FailingWidget : public QWidget {
public:
    static inline const QEvent::Type kFailEvent =
        static_cast<QEvent::Type>(QEvent::registerEventType());
    std::function<void()> Fail;

    // sendEvent delivers at once, so the event can live on the stack. It also passes through the
    // application object, which a direct call of event() would skip.
    void SendFailEvent() {
        QEvent event(kFailEvent);
        QCoreApplication::sendEvent(this, &event);
    }

protected:
    // Fail must be set before the event is sent. When it throws, the exception leaves through this
    // method and the return is not reached.
    bool event(QEvent* AEvent) override {
        if (AEvent->type() == kFailEvent) {
            Fail();
            return true;
        }
        return QWidget::event(AEvent);
    }
};

TEST(ApplicationTest, ExceptionsStopAtTheEventBoundary) {
    ASSERT_NE(qobject_cast<TqvApplication*>(QApplication::instance()), nullptr);
    TScriptedDialogService& dialogs = TScriptedDialogService::Instance();
    dialogs.Reset();
    FailingWidget widget;

    // By default the message is shown in a box "Error".
    widget.Fail = [] { throw EqvException(QStringLiteral("Invalid FROM object expression")); };
    widget.SendFailEvent();
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Kind, mbkError);
    EXPECT_EQ(dialogs.Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("Invalid FROM object expression"));

    // A handler of one's own receives the error; the program goes on.
    QStringList handled;
    // The handler records the message and then throws itself. That the test carries on after
    // SendFailEvent shows that this second exception is stopped too.
    qvSetExceptionHandler([&](std::exception_ptr AError) {
        handled.append(qvExceptionMessage(AError));
        throw std::runtime_error("the handler fails too");
    });
    widget.Fail = [] { throw std::logic_error("not an EqvException"); };
    widget.SendFailEvent();
    // An int has no message to read, hence the "Unknown error" expected below.
    widget.Fail = [] { throw 42; };
    widget.SendFailEvent();
    // The handler refers to the local list, so it has to be removed before the test ends.
    qvSetExceptionHandler(nullptr);
    EXPECT_EQ(handled, (QStringList{QStringLiteral("not an EqvException"),
                                    QStringLiteral("Unknown error")}));
    // Still the one box from the default handling: an installed handler replaces the box.
    EXPECT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(qvExceptionMessage(nullptr), QStringLiteral("Unknown error"));
    dialogs.Reset();
}

} // namespace
