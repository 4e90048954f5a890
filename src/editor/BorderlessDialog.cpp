/*
 * The shared base of frameless modal dialogs: a white window in Courier New whose vertical layout
 * stacks the fixed title image over the body panel, with Confirm and Close image buttons that a
 * subclass places through buttonRow. After each resize, the layout is activated and the window is
 * masked to the union of those two rectangles, and an Outline child drawn above them paints the
 * edge. A left press on the dialog moves it, through the window system where startSystemMove
 * succeeds, else by tracking the pointer's offset from the frame. The escape filter lives only
 * between show and hide, and runModal returns whether Confirm closed the dialog.
 */
#include "BorderlessDialog.h"

#include "DialogEscapeFilter.h"
#include "WindowFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace quorvel {

namespace {

// The title label is fixed at this size, so its height sets the top strip's height and its width
// sets where the outline turns down to the body.
const QSize titleImageSize(222, 32);
const QSize buttonSize(100, 32);
// A field never asks for less than this, unless its designed width is smaller still.
constexpr int leastFieldWidth = 120;

QToolButton *imageButton(QWidget *parent, const char *name, const QString &image,
                         const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(image));
    // Icon and button share one size and only the icon is shown, so the image fills the button;
    // the text serves the tool tip.
    button->setIconSize(buttonSize);
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(buttonSize);
    return button;
}

// The window's edge: without a frame of the window system, a white dialog over a white page
// would have none. Drawn over the children, blind to the mouse.
class Outline : public QWidget {
public:
    Outline(QWidget *title, QWidget *body, QWidget *parent)
        : QWidget(parent), m_title(title), m_body(body)
    {
        // Presses pass through to the fields and to the dialog's own drag handling beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect title = m_title->geometry();
        const QRect body = m_body->geometry();
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Mid));
        // The path runs along the title's top, down its right side to the body, around the body,
        // and back up the left side. Example: a title 222 wide and a body starting at y 32 turn
        // the line at (221, 32), then run out to the body's right edge.
        const QPoint titleCorner(title.right(), body.top());
        painter.drawPolyline(
            QPolygon({title.topLeft(), title.topRight(), titleCorner, body.topRight(),
                      body.bottomRight(), body.bottomLeft(), title.topLeft()}));
    }

private:
    QWidget *m_title;
    QWidget *m_body;
};

} // namespace

BorderlessDialog::BorderlessDialog(const QSize &designSize, const QString &titleImage,
                                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_escape(new DialogEscapeFilter(this))
{
    setModal(true);
    WindowFit::install(this, designSize);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    setFont(courier);
    setAutoFillBackground(true);
    // Only the Window role is whitened; with auto-fill on, the dialog paints it as its background.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image6 = new QLabel(this);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setPixmap(QPixmap(titleImage));
    Image6->setFixedSize(titleImageSize);

    PnlMain = new QWidget(this);
    PnlMain->setObjectName(QStringLiteral("PnlMain"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // AlignLeft keeps the fixed-size image at the strip's left instead of centring it; the body
    // takes all the stretch.
    layout->addWidget(Image6, 0, Qt::AlignLeft);
    layout->addWidget(PnlMain, 1);

    BtnConfirm =
        imageButton(PnlMain, "BtnConfirm", QStringLiteral(":/editor/confirm.png"), tr("Confirm"));
    BtnClose =
        imageButton(PnlMain, "BtnClose", QStringLiteral(":/editor/BtnClose.png"), tr("Close"));
    connect(BtnConfirm, &QToolButton::clicked, this, &BorderlessDialog::BtnConfirmClick);
    connect(BtnClose, &QToolButton::clicked, this, &BorderlessDialog::BtnCloseClick);

    // Made last, so it starts as the topmost child; shapeWindow raises it again after each resize.
    m_outline = new Outline(Image6, PnlMain, this);
}

QBoxLayout *BorderlessDialog::buttonRow()
{
    // The layout returned has no owner yet; the caller has to add it to the body's layout.
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch();
    row->addWidget(BtnConfirm);
    row->addWidget(BtnClose);
    row->addStretch();
    return row;
}

void BorderlessDialog::shapeWindow()
{
    // Without a frame the visible window is the title image and the body; the rest of the
    // top strip is cut away.
    setMask(QRegion(Image6->geometry()).united(PnlMain->geometry()));
    // The outline covers the whole dialog; the mask already hides whatever it draws outside the
    // two shapes.
    m_outline->setGeometry(rect());
    m_outline->raise();
}

bool BorderlessDialog::runModal()
{
    // Reset first, so a dialog reopened after an earlier Confirm does not report it again; exec's
    // own result is ignored.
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
    // The filter is in place only while the dialog shows; hideEvent removes it.
    m_escape->install();
    QDialog::showEvent(event);
    // Typing goes into the first field, never to a button that Space would press.
    if (m_firstField)
        m_firstField->setFocus(Qt::OtherFocusReason);
}

void BorderlessDialog::hideEvent(QHideEvent *event)
{
    m_escape->remove();
    // Otherwise a hide during a drag leaves the drag on, and the next move with the button down
    // would jump the window.
    m_dragging = false;
    QDialog::hideEvent(event);
}

void BorderlessDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The layout places the strip and the body only now.
    layout()->activate();
    // Runs after activate, so the mask and outline use the geometry the layout has just set.
    shapeWindow();
}

// Presses on the body, the title image and the strip reach here; fields keep their own.
void BorderlessDialog::mousePressEvent(QMouseEvent *event)
{
    // Buttons other than the left get the dialog's default handling.
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    // The window manager moves the window as by its caption; where it cannot, we do.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // The press's offset from the frame's top-left is kept for the whole drag. Example: a press at
    // (500,300) with the frame at (400,250) gives (100,50), so a move to (520,310) puts the window
    // at (420,260).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void BorderlessDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Moves only while this dialog's own drag is on and the left button is still held.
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

void limitToDesignWidth(QWidget *field, int designWidth)
{
    // Example: a design width of 300 allows 120 to 300 pixels; a design width of 80 gives min(120,
    // 80), so the field is fixed at 80.
    field->setMinimumWidth(std::min(leastFieldWidth, designWidth));
    field->setMaximumWidth(designWidth);
    // Expanding lets the layout widen the field up to its maximum; the vertical policy stays as it
    // was.
    field->setSizePolicy(QSizePolicy::Expanding, field->sizePolicy().verticalPolicy());
}

QLineEdit *bodyLineEdit(QWidget *parent, const char *name, int designWidth)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    limitToDesignWidth(edit, designWidth);
    return edit;
}

QLabel *fieldLabel(const QString &text, QWidget *field)
{
    // The label is made in the field's parent widget; as the buddy, the label's shortcut letter
    // moves the focus to the field.
    auto *label = new QLabel(text, field->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(field);
    return label;
}

} // namespace quorvel
