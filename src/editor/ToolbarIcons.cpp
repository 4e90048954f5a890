/*
 * Paints the toolbar's colour, link and image icons in code at 16 by 16 pixels. paintedIcon gives
 * each drawing a transparent pixmap and an antialiased painter, runs the drawing function on it
 * and wraps the finished pixmap in a QIcon.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace quorvel {

namespace {

QIcon paintedIcon(QSize size, const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // The painter is ended before the pixmap is handed to QIcon, so the icon gets the finished
    // drawing.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon colorToolIcon()
{
    return paintedIcon({16, 16}, [](QPainter &p) {
        // A letter over a bar of colour.
        QFont font = p.font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        // The letter takes the top 12 rows; rows 12 to 15 hold three bars of 5, 5 and 4 pixels
        // from x 1 to 14.
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(QRect(1, 12, 5, 4), QColor(0xE5, 0x39, 0x35));
        p.fillRect(QRect(6, 12, 5, 4), QColor(0x43, 0xA0, 0x47));
        p.fillRect(QRect(11, 12, 4, 4), QColor(0x1E, 0x88, 0xE5));
    });
}

QIcon linkToolIcon()
{
    return paintedIcon({16, 16}, [](QPainter &p) {
        // Two chain links.
        p.setPen(QPen(QColor(0x1E, 0x63, 0xB0), 2));
        p.setBrush(Qt::NoBrush);
        p.save();
        // Drawing about the centre, turned 45 degrees, lays both 8 by 5 links along a diagonal;
        // they overlap by one unit, from x -0.5 to 0.5.
        p.translate(8, 8);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-7.5, -2.5, 8, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(-0.5, -2.5, 8, 5), 2.5, 2.5);
        p.restore();
    });
}

QIcon imageToolIcon()
{
    return paintedIcon({16, 16}, [](QPainter &p) {
        // A framed landscape: sun and hills.
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
        p.setBrush(QColor(0xE3, 0xF2, 0xFD));
        // Half-pixel offsets put the 1-pixel frame lines exactly on whole pixels.
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFB, 0xC0, 0x2D));
        p.drawEllipse(QPointF(11.5, 6), 1.8, 1.8);
        p.setBrush(QColor(0x43, 0xA0, 0x47));
        QPolygonF hills;
        hills << QPointF(1, 13) << QPointF(5.5, 7) << QPointF(9, 11) << QPointF(11, 9)
              << QPointF(15, 13);
        p.drawPolygon(hills);
    });
}

} // namespace quorvel
