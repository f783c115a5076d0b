/*
 * Shows a modal about box with a drawn logo, the version and two addresses that open on a click.
 * The constructor builds the controls and installs the form as event filter on the logo and on the
 * labels from NewLink. eventFilter then turns a left-button release into a ShellOpen call. The
 * version label stays empty until showEvent fills it.
 */
#include "widgets/dialogs/about_form.h"

#include "widgets/base/shell_open.h"
#include "widgets/dialogs/window_placement.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QString kAboutVersion = QStringLiteral("1.31.14.0");
constexpr QSize kLogoSize(162, 77);
constexpr int kAboutTitlePixels = 16;
constexpr int kLogoTextPixels = 14;
constexpr int kLogoCorner = 10;
const QColor kLogoBlue(0x1f, 0x5f, 0xa8);
const QColor kLogoLight(0xdc, 0xe9, 0xf7);

// Each key is a control's object name plus its property, so renaming Label6, Label4 or bClose in
// the constructor means changing it here too.
const QStringList kAboutTexts = {
    QStringLiteral("Caption"),
    QStringLiteral("Label6.Caption"),
    QStringLiteral("Label4.Caption"),
    QStringLiteral("bClose.Caption"),
};

// Two linked tables, as the design pane shows them, beside the name: drawn, not stored.
QPixmap AboutLogo() {
    QPixmap logo(kLogoSize);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The pen is 2 pixels wide and centred on the path, so the frame is inset by 1 pixel to keep
    // its outer half inside the pixmap.
    frame.addRoundedRect(QRectF(1, 1, kLogoSize.width() - 2, kLogoSize.height() - 2), kLogoCorner,
                         kLogoCorner);
    painter.fillPath(frame, kLogoLight);
    painter.setPen(QPen(kLogoBlue, 2));
    painter.drawPath(frame);
    const QRect left(12, 14, 26, 34);
    const QRect right(44, 30, 26, 34);
    for (const QRect& box : {left, right}) {
        painter.fillRect(box, Qt::white);
        painter.drawRect(box);
        // Leaves a title strip 8 pixels high: the box is 34 high and its bottom edge moves by -34
        // + 8 = -26.
        painter.fillRect(box.adjusted(0, 0, 0, -box.height() + 8), kLogoBlue);
    }
    // Joins the facing edges at mid-height, from (37, 30) to (44, 46); QRect::right() is the last
    // pixel inside, 12 + 26 - 1 = 37.
    painter.drawLine(left.right(), left.center().y(), right.left(), right.center().y());
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(kLogoTextPixels);
    painter.setFont(font);
    // The text starts 4 pixels after the right table, which ends at 44 + 26 = 70, and its area
    // ends 4 pixels before the logo's edge: 74 + 162 - 78 = 158.
    painter.drawText(QRect(74, 0, kLogoSize.width() - 78, kLogoSize.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quorvane"));
    return logo;
}

} // namespace

TfQvQBAboutForm::TfQvQBAboutForm(QWidget* AParent)
    : TqvLocalizedDialog(AParent) {
    setWindowTitle(QStringLiteral("About Quorvane"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QGridLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(AboutLogo());
    Image1->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the form watches the label's mouse events itself.
    Image1->installEventFilter(this);
    layout->addWidget(Image1, 0, 0, 3, 1);
    auto* title = new TqvDialogLabel(QStringLiteral("Label1"), QStringLiteral("Quorvane"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(kAboutTitlePixels);
    title->setFont(titleFont);
    layout->addWidget(title, 0, 1, 1, 2);
    layout->addWidget(
        new TqvDialogLabel(QStringLiteral("Label6"), QStringLiteral("Version:"), this), 1, 1);
    lVersion = new QLabel(this);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    layout->addWidget(lVersion, 1, 2);
    layout->addWidget(NewLink(QStringLiteral("Label3"), HomePage()), 3, 0, 1, 3);
    auto* support = new QHBoxLayout;
    support->addWidget(
        new TqvDialogLabel(QStringLiteral("Label4"), QStringLiteral("Support:"), this));
    support->addWidget(NewLink(QStringLiteral("Label5"), SupportPage()), 1);
    layout->addLayout(support, 4, 0, 1, 3);
    auto* bClose = new TqvDialogButton(QStringLiteral("bClose"), QStringLiteral("Close"), this);
    // As the default button it also answers Enter, and accept ends the exec() call in
    // ShowAboutForm.
    bClose->setDefault(true);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(bClose, 5, 2, Qt::AlignRight);
    bClose->setFocus();
    StartLocalizing(kAboutTexts);
}

const QString& TfQvQBAboutForm::HomePage() {
    // The static local is built on the first call and lives until the program ends, so returning a
    // reference to it is valid.
    static const QString address = QStringLiteral("https://quorvane.dev/");
    return address;
}

const QString& TfQvQBAboutForm::SupportPage() {
    static const QString address = QStringLiteral("https://quorvane.dev/support/");
    return address;
}

// The address is both the visible text and the target, because eventFilter opens whatever the
// label shows; a friendlier caption would need the address kept elsewhere.
QLabel* TfQvQBAboutForm::NewLink(const QString& AName, const QString& AAddress) {
    auto* link = new QLabel(AAddress, this);
    link->setObjectName(AName);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
    return link;
}

void TfQvQBAboutForm::showEvent(QShowEvent* AEvent) {
    lVersion->setText(kAboutVersion);
    TqvLocalizedDialog::showEvent(AEvent);
    qvPlaceWindow(this, poMainFormCenter);
}

bool TfQvQBAboutForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The type is tested first, so the cast to QMouseEvent is reached only for a mouse release.
    // Everything else, other buttons included, goes to the base class.
    if (AEvent->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(AEvent)->button() != Qt::LeftButton)
        return TqvLocalizedDialog::eventFilter(AWatched, AEvent);
    // The logo stands for the home page; a link label opens its own caption.
    if (AWatched == Image1)
        ShellOpen(HomePage());
    else if (auto* link = qobject_cast<QLabel*>(AWatched))
        ShellOpen(link->text());
    // Marks the release as handled, so the label does not receive it.
    return true;
}

void ShowAboutForm() {
    // The form lives on the stack: exec() blocks until it is closed, and it is destroyed with its
    // child controls on return.
    TfQvQBAboutForm form;
    form.exec();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_about_form.cpp"
