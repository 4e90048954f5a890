#include "BorderlessDialog.h"

#include "DialogEscapeFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegion>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int stripHeight = 32;
const QSize titleImageSize(222, 32);
const QSize buttonSize(100, 32);

QToolButton *imageButton(QWidget *parent, const char *name, const QString &image,
                         const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(image));
    button->setIconSize(buttonSize);
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->resize(buttonSize);
    return button;
}

} // namespace

BorderlessDialog::BorderlessDialog(const QSize &clientSize, const QString &titleImage,
                                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_escape(new DialogEscapeFilter(this))
{
    setModal(true);
    setFixedSize(clientSize);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    setFont(courier);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image6 = new QLabel(this);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setPixmap(QPixmap(titleImage));
    Image6->setGeometry(QRect(QPoint(0, 0), titleImageSize));

    PnlMain = new QWidget(this);
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    PnlMain->setGeometry(0, stripHeight, clientSize.width(), clientSize.height() - stripHeight);

    BtnConfirm =
        imageButton(PnlMain, "BtnConfirm", QStringLiteral(":/editor/confirm.png"), tr("Confirm"));
    BtnClose =
        imageButton(PnlMain, "BtnClose", QStringLiteral(":/editor/BtnClose.png"), tr("Close"));
    connect(BtnConfirm, &QToolButton::clicked, this, &BorderlessDialog::BtnConfirmClick);
    connect(BtnClose, &QToolButton::clicked, this, &BorderlessDialog::BtnCloseClick);

    // Without a frame the visible window is the title image and the body; the rest of the
    // top strip is cut away.
    setMask(QRegion(Image6->geometry()).united(PnlMain->geometry()));
}

void BorderlessDialog::placeButtons(int left, int top)
{
    BtnConfirm->move(left, top);
    BtnClose->move(left + buttonSize.width() + 4, top);
}

bool BorderlessDialog::runModal()
{
    confirmed = false;
    exec();
    return confirmed;
}

void BorderlessDialog::BtnConfirmClick()
{
    confirmed = true;
    accept();
}

void BorderlessDialog::BtnCloseClick()
{
    confirmed = false;
    reject();
}

void BorderlessDialog::showEvent(QShowEvent *event)
{
    m_escape->install();
    QDialog::showEvent(event);
}

void BorderlessDialog::hideEvent(QHideEvent *event)
{
    m_escape->remove();
    m_dragging = false;
    QDialog::hideEvent(event);
}

// Presses on the body, the title image and the strip reach here; fields keep their own.
void BorderlessDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    // The window manager moves the window as by its caption; where it cannot, we do.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void BorderlessDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        QDialog::mouseMoveEvent(event);
}

void BorderlessDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

QLineEdit *placedLineEdit(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, width, 24);
    return edit;
}

QLabel *fieldLabel(const QString &text, QWidget *field)
{
    auto *label = new QLabel(text, field->parentWidget());
    const int room = std::max(0, field->x() - 12);
    // A caption wider than the room before the field starts at the left edge instead.
    const bool fits = label->sizeHint().width() <= room;
    label->setAlignment((fits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    label->setGeometry(fits ? 4 : 2, field->y(), fits ? room : field->x() - 2, field->height());
    return label;
}

} // namespace quorvel
