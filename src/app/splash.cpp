/*
 * Frameless, fixed-size splash window whose picture is drawn entirely in paintEvent and which
 * works in two modes. In StartUp mode it stays on top, is not modal, and ignores keys, close
 * requests and reject until finish sets m_finishing. In About mode it is modal and closes on a
 * click or Escape. showAbout runs an About instance through exec, while finish closes the window
 * and schedules its deletion.
 */
#include "app/splash.h"
#include "support/appstate.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace ladora {

TSplashForm::TSplashForm(Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint |
                          (mode == Mode::StartUp ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      m_mode(mode)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(483, 400);
    setModal(mode == Mode::About);

    m_buildLabel = new QLabel(buildText(), this);
    m_buildLabel->setObjectName(QStringLiteral("BuildLabel"));
    // With x 24 and width 435, the labels leave 24 pixels on each side of the 483-pixel width.
    m_buildLabel->setGeometry(24, 16, 435, 18);
    m_buildLabel->setStyleSheet(QStringLiteral("color: white;"));

    m_noticeLabel = new QLabel(noticeText(), this);
    m_noticeLabel->setObjectName(QStringLiteral("NoticeLabel"));
    m_noticeLabel->setGeometry(24, 372, 435, 16);
    m_noticeLabel->setStyleSheet(QStringLiteral("color: #dfe7f2; font-size: 8pt;"));

    // Centred on the primary screen's available area; without a screen the window keeps its
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TSplashForm::buildText()
{
    // An empty application title falls back to kDefaultTitle.
    const QString title = appState().title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : appState().title;
    return QStringLiteral("%1 Build %2").arg(title, QStringLiteral(LADORA_FILE_VERSION));
}

QString TSplashForm::noticeText()
{
    return QStringLiteral("\u00a9 Ladora Software. Alle Rechte vorbehalten.");
}

void TSplashForm::showAbout(QWidget* parent)
{
    TSplashForm about(Mode::About, parent);
    about.exec();
}

void TSplashForm::finish()
{
    // Set before close so that closeEvent and reject let a StartUp splash go.
    m_finishing = true;
    close();
    deleteLater();
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1, QColor(0x0b, 0x24, 0x45));
    p.fillRect(rect(), sky);

    // A shop awning over a counter: the product's sign.
    const QRectF awning(116, 96, 250, 56);
    // Five 50-pixel stripes span the awning's 250-pixel width, from x 116 to 366. Each ends in a
    // half disc of radius 25 centred on the awning's bottom edge, swept from its right end through
    // the lowest point to the left. Even stripes are orange and odd ones off-white.
    for (int i = 0; i < 5; ++i) {
        QPainterPath stripe;
        const qreal x = awning.left() + i * 50;
        stripe.moveTo(x, awning.top());
        stripe.lineTo(x + 50, awning.top());
        stripe.lineTo(x + 50, awning.bottom());
        stripe.arcTo(QRectF(x, awning.bottom() - 25, 50, 50), 0, -180);
        stripe.closeSubpath();
        p.fillPath(stripe, i % 2 ? QColor(0xf5, 0xf5, 0xf0) : QColor(0xe0, 0x6a, 0x2b));
    }
    p.fillRect(QRectF(136, 177, 210, 80), QColor(0xf5, 0xf5, 0xf0));
    p.fillRect(QRectF(150, 190, 70, 67), QColor(0x8f, 0xb8, 0xde));
    p.fillRect(QRectF(236, 190, 96, 44), QColor(0x8f, 0xb8, 0xde));

    QFont font = p.font();
    font.setPointSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 270, width(), 50), Qt::AlignCenter, QStringLiteral("Ladora"));
    font.setPointSize(11);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(0xdf, 0xe7, 0xf2));
    p.drawText(QRectF(0, 318, width(), 24), Qt::AlignCenter, QStringLiteral("Ihr Shop im Web"));
}

void TSplashForm::mousePressEvent(QMouseEvent* event)
{
    if (m_mode == Mode::About)
        accept();
    else
        QDialog::mousePressEvent(event);
}

void TSplashForm::keyPressEvent(QKeyEvent* event)
{
    if (m_mode == Mode::About && event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    // A StartUp splash swallows every key, so Escape never reaches QDialog's reject.
    if (m_mode == Mode::StartUp) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSplashForm::closeEvent(QCloseEvent* event)
{
    if (m_mode == Mode::StartUp && !m_finishing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TSplashForm::reject()
{
    // A StartUp splash ignores reject from any path until finish has been called.
    if (m_mode == Mode::About || m_finishing)
        QDialog::reject();
}

} // namespace ladora
