/*
 * The field's palette is saved on turning on and restored on turning off; a repeated call with the
 * same state returns early, so the saved palette is never overwritten by the highlighted one.
 */
#include "FieldHighlight.h"

#include <QWidget>

namespace quorvel {

void FieldHighlight::set(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (!on) {
        m_field->setPalette(m_before);
        return;
    }
    m_before = m_field->palette();
    QPalette highlighted = m_before;
    highlighted.setColor(QPalette::Base, QColor(0, 128, 0));
    highlighted.setColor(QPalette::Text, Qt::white);
    m_field->setPalette(highlighted);
}

} // namespace quorvel
