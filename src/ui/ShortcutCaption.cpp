/*
 * Splits a caption into its name and a trailing "(…)" shortcut part, and elides only the name when
 * pixels run short. ShortcutLabel paints displayedText() itself in the room its frame, margin and
 * indent leave, so text() stays the whole caption. When the shown text differs from text(), that
 * whole caption becomes the tooltip. Its minimum size hint lets a layout shrink it to "…" plus the
 * shortcut.
 */
#include "ShortcutCaption.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

namespace quorvel {

namespace {

const QString ellipsis = QStringLiteral("…");

} // namespace

QString shortcutPart(const QString &caption)
{
    // "Save(Ctrl+S) now" names no shortcut: only a ')' at the very end counts.
    if (!caption.endsWith(QLatin1Char(')')))
        return {};
    // The last '(' wins: "Tips (old)(Ctrl+K)" gives "(Ctrl+K)"; a ')' with no '(' gives empty.
    const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
    return open < 0 ? QString() : caption.mid(open);
}

QString elideKeepingShortcut(const QString &caption, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(caption) <= width)
        return caption;
    const QString shortcut = shortcutPart(caption);
    // With no shortcut the name is the whole caption, and plain right elision follows.
    const QString name = caption.left(caption.size() - shortcut.size());
    const int nameRoom = width - metrics.horizontalAdvance(shortcut);
    // Without room for even "…" the result is wider than `width`; the shortcut is still kept
    // whole.
    if (nameRoom < metrics.horizontalAdvance(ellipsis))
        return name.isEmpty() ? shortcut : ellipsis + shortcut;
    return metrics.elidedText(name, Qt::ElideRight, nameRoom) + shortcut;
}

ShortcutLabel::ShortcutLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
}

QString ShortcutLabel::displayedText() const
{
    return elideKeepingShortcut(text(), fontMetrics(), textRoom());
}

int ShortcutLabel::chromeWidth() const
{
    // A negative indent is treated as zero here and in textRoom and paintEvent.
    const int indentation = indent() < 0 ? 0 : indent();
    return frameWidth() * 2 + margin() * 2 + indentation;
}

int ShortcutLabel::textRoom() const
{
    return contentsRect().width() - margin() * 2 - std::max(indent(), 0);
}

QSize ShortcutLabel::minimumSizeHint() const
{
    QSize whole = QLabel::minimumSizeHint();
    const QString shortcut = shortcutPart(text());
    // A caption that is only the shortcut has nothing to elide, so QLabel's own hint stands.
    if (shortcut.isEmpty() || shortcut == text())
        return whole;
    const int least = fontMetrics().horizontalAdvance(ellipsis + shortcut) + chromeWidth();
    // The width never exceeds QLabel's own minimum width.
    return {std::min(whole.width(), least), whole.height()};
}

QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

bool ShortcutLabel::event(QEvent *event)
{
    // The tooltip appears only while the caption is cut; otherwise QLabel handles the event.
    if (event->type() == QEvent::ToolTip && displayedText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), plainToolTip(text()),
                           this);
        return true;
    }
    return QLabel::event(event);
}

void ShortcutLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    // Same rectangle as textRoom measures, so the elided text fits where it is drawn.
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    room.setLeft(room.left() + std::max(indent(), 0));
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), displayedText(), foregroundRole());
}

} // namespace quorvel
