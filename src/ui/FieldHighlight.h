#pragma once

#include <QPalette>

class QWidget;

namespace quorvel {

// Marks the field being typed in: white text on green while it is on, the field's own colours
// back when it goes off.
class FieldHighlight {
public:
    explicit FieldHighlight(QWidget *field = nullptr) : m_field(field) {}

    void set(bool on);
    bool isOn() const { return m_on; }

private:
    QWidget *m_field = nullptr;
    QPalette m_before;
    bool m_on = false;
};

} // namespace quorvel
