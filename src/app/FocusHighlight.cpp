/*
 * Recolours a widget's palette when it gains or loses focus, and picks the colours by the kind of
 * widget. enter stores the field's background in one static colour, and leave restores that colour
 * for one-line fields, so enter must come before leave on the same field.
 */
#include "FocusHighlight.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quorvel {

QColor FocusHighlight::s_remembered;

namespace {

const QColor editHighlight(0, 128, 0);
const QColor listHighlight(166, 202, 240);
const QColor otherHighlight(255, 0, 0);

bool isListLike(QWidget *field)
{
    return qobject_cast<QAbstractItemView *>(field) || qobject_cast<QComboBox *>(field) ||
           qobject_cast<QPlainTextEdit *>(field) || qobject_cast<QTextEdit *>(field);
}

void setColours(QWidget *field, const QColor &background, const QColor &text)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    field->setPalette(palette);
}

} // namespace

void FocusHighlight::enter(QWidget *field)
{
    QColor current = field->palette().color(QPalette::Base);
    // Each enter overwrites the stored colour, so only the most recently focused field's
    // background is kept.
    s_remembered = current;
    if (qobject_cast<QLineEdit *>(field))
        setColours(field, editHighlight, Qt::white);
    else if (isListLike(field))
        setColours(field, listHighlight, Qt::white);
    else
        setColours(field, otherHighlight, Qt::white);
}

void FocusHighlight::leave(QWidget *field)
{
    QPalette palette = field->palette();
    QColor background = palette.color(QPalette::Base);
    // A one-line field gets the stored colour back only once enter has stored a valid one. Lists
    // and multi-line fields stay light blue. Any other widget keeps its current background and
    // only its text turns black.
    if (qobject_cast<QLineEdit *>(field) && s_remembered.isValid())
        background = s_remembered;
    else if (isListLike(field))
        background = listHighlight;
    setColours(field, background, Qt::black);
}

} // namespace quorvel
