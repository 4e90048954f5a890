#pragma once

#include <QColor>

class QWidget;

namespace quorvel {

// Colours the field that has the focus: one-line fields white on green, lists and multi-line
// fields light blue. A one-line field gets its earlier background back on leaving; the
// program remembers one such colour for all fields.
class FocusHighlight {
public:
    static void enter(QWidget *field);
    static void leave(QWidget *field);

private:
    static QColor s_remembered;
};

} // namespace quorvel
