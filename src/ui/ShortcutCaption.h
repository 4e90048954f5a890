#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

namespace quorvel {

// The shortcut a caption ends with, "(Ctrl+K)" of "Keywords(Ctrl+K)"; empty when it names none.
QString shortcutPart(const QString &caption);

// The caption as it fits into `width` pixels: whole when it fits, else its name elided with
// "…" and the shortcut part kept whole, so the key can always be read.
QString elideKeepingShortcut(const QString &caption, const QFontMetrics &metrics, int width);

// A tool tip guesses rich text from the text itself: text that looks like markup comes back as
// HTML that shows it as written.
QString plainToolTip(const QString &text);

// A label whose caption names a shortcut: "Login Name(Ctrl+U)". Where the room is short the
// name is elided and the shortcut part stays whole; the whole caption is then its tooltip.
// text() stays the whole caption.
class ShortcutLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString displayedText READ displayedText)
public:
    explicit ShortcutLabel(const QString &caption = QString(), QWidget *parent = nullptr);

    // What the label shows at its present width.
    QString displayedText() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The room the frame, margin and indent leave for the text.
    int textRoom() const;
    int chromeWidth() const;
};

} // namespace quorvel
