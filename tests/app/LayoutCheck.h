/*
 * Walks a shown window, collecting every layout problem it finds as one readable line in a single
 * list that each checker appends to by reference. layoutProblems first compares the window's frame
 * with its screen's free area, then hands the window to checkChildren. checkChildren recurses
 * through every visible child widget that is not a separate window. For each child it checks the
 * child against its parent's rectangle, runs the label, button or group-box check that matches its
 * type, and finally compares sibling controls pairwise for overlap. Visibility and geometry are
 * read live, so the window must already be shown and laid out.
 */
#pragma once

// Walks the widget tree of a shown window and lists what a user could not see or read:
// a window outside its screen's free area, a control outside its parent or covering a
// sibling control, a caption narrower than its text (a caption that ends with a shortcut
// may be elided, as long as the shortcut shows whole).

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>

namespace quorvel::test {

// Uses the object name, or the class name when there is none, and adds the caption in quotes; an
// unnamed push button captioned OK reads QPushButton "OK".
inline QString describe(const QWidget *widget)
{
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        name += QStringLiteral(" \"%1\"").arg(group->title());
    return name;
}

// The caption as drawn: "&Confirm" reads "Confirm", "&&" one ampersand.
inline QString withoutMnemonics(QString text)
{
    // "&&" is parked as \x01 so the next step, which strips single ampersands, cannot eat it:
    // "Save && &Quit" becomes "Save \x01 Quit" and then "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

inline int textWidth(const QWidget *widget, const QString &text)
{
    // Measured in the widget's own font, which can differ from the application font.
    return QFontMetrics(widget->font()).horizontalAdvance(withoutMnemonics(text));
}

// The things a user reads or uses, as opposed to the panels that hold them.
inline bool isControl(const QWidget *widget)
{
    // Check boxes, radio, push and tool buttons all count through QAbstractButton.
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QGroupBox *>(widget);
}

// True when the widget is the content of a scroll area, meaning its parent is that area's
// viewport; such content may be larger than the viewport, so checkChildren exempts it from the
// containment test.
inline bool isScrolledContent(const QWidget *widget)
{
    const QWidget *viewport = widget->parentWidget();
    const auto *area =
        viewport ? qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport;
}

// The trailing "(Ctrl+K)" of a caption, if any.
inline QString trailingShortcut(const QString &caption)
{
    // Only a caption that ends in ')' yields anything, and the result runs from its last '(' to
    // the end: "Find next (F3)" gives "(F3)", while "Note (a) here" gives an empty string.
    const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
    return caption.endsWith(QLatin1Char(')')) && open >= 0 ? caption.mid(open) : QString();
}

// A label with a buddy draws its "&S" as an underlined S; any other draws the ampersand.
inline QString drawnText(const QLabel *label)
{
    return label->buddy() ? withoutMnemonics(label->text()) : label->text();
}

inline void checkLabel(const QLabel *label, QStringList &problems)
{
    // Word-wrapped labels break their text into lines instead of needing its full width, so they
    // are not measured.
    if (label->text().isEmpty() || label->wordWrap())
        return;
    // Margins count on both sides and a negative indent counts as zero.
    const int room =
        label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
    // A label that elides tells what it shows; a plain label shows its whole text.
    const QVariant displayed = label->property("displayedText");
    // When elided, the text shown must still end with the whole shortcut: "Find (Ctrl+F)" shown as
    // "Fi… (Ctrl+F)" passes, while "Find (Ct…" is reported.
    if (displayed.isValid()) {
        const QString shown = displayed.toString();
        const QString shortcut = trailingShortcut(label->text());
        if (QFontMetrics(label->font()).horizontalAdvance(shown) > room)
            problems << QStringLiteral("%1 shows \"%2\" in %3 pixels")
                            .arg(describe(label), shown)
                            .arg(room);
        if (shown != label->text() && (shortcut.isEmpty() || !shown.endsWith(shortcut)))
            problems << QStringLiteral("%1 shows \"%2\" without its shortcut")
                            .arg(describe(label), shown);
        return;
    }
    // Markup cannot be measured with font metrics on the raw string, so rich text uses the label's
    // own minimum width with the frame removed from both sides.
    const int needed = Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText
                           ? label->minimumSizeHint().width() - 2 * label->frameWidth()
                           : QFontMetrics(label->font()).horizontalAdvance(drawnText(label));
    if (room < needed)
        problems << QStringLiteral("%1 is %2 pixels wide for a text of %3")
                        .arg(describe(label))
                        .arg(room)
                        .arg(needed);
}

inline void checkButton(const QAbstractButton *button, QStringList &problems)
{
    const QString text = button->text();
    if (text.isEmpty())
        return;
    // For check boxes, radio buttons and push buttons, room is the style's contents rectangle,
    // which leaves out the indicator and bevel.
    int room = 0;
    int needed = textWidth(button, text);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (qobject_cast<const QCheckBox *>(button)) {
        room =
            button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    } else if (qobject_cast<const QRadioButton *>(button)) {
        room = button->style()
                   ->subElementRect(QStyle::SE_RadioButtonContents, &option, button)
                   .width();
    } else if (qobject_cast<const QPushButton *>(button)) {
        room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        // A push button's icon adds its width plus 4 pixels of spacing to what the caption needs.
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
    } else if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return; // shows its picture, the text is its tooltip
        // A tool button gets its whole width, and the need is capped at its size hint, so a button
        // at least as wide as its hint is never reported.
        room = tool->width();
        needed = std::min(needed, tool->sizeHint().width());
    } else {
        // Other kinds of buttons are not measured.
        return;
    }
    if (room < needed)
        problems << QStringLiteral("%1 has %2 pixels for a caption of %3")
                        .arg(describe(button))
                        .arg(room)
                        .arg(needed);
}

inline void checkGroupTitle(const QGroupBox *group, QStringList &problems)
{
    if (group->title().isEmpty())
        return;
    // The option is filled the way the group box would draw itself, so that the style computes the
    // label rectangle it would really use.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // Two separate faults: the title rectangle spills past the box, or it is narrower than the
    // title's text.
    if (!group->rect().contains(title))
        problems << QStringLiteral("%1 has a title wider than the box").arg(describe(group));
    if (title.width() < textWidth(group, group->title()))
        problems << QStringLiteral("%1 draws its title cut").arg(describe(group));
}

inline void checkChildren(const QWidget *parent, QStringList &problems)
{
    QList<const QWidget *> controls;
    for (const QObject *object : parent->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        // Non-widget children, hidden widgets and separate windows parented here (such as dialogs)
        // are skipped along with their subtrees.
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        const bool control = isControl(child);
        // A zero-size control is reported once and then skips the containment test because of the
        // else. Non-controls of zero size still get that test.
        if (control && child->size().isEmpty())
            problems << QStringLiteral("%1 has no room").arg(describe(child));
        else if (!isScrolledContent(child) && !parent->rect().contains(child->geometry()))
            problems << QStringLiteral("%1 at (%2,%3 %4x%5) lies outside %6 (%7x%8)")
                            .arg(describe(child))
                            .arg(child->x())
                            .arg(child->y())
                            .arg(child->width())
                            .arg(child->height())
                            .arg(describe(parent))
                            .arg(parent->width())
                            .arg(parent->height());
        // Controls that let mouse clicks pass through are left out of the overlap comparison.
        if (control && !child->testAttribute(Qt::WA_TransparentForMouseEvents))
            controls << child;
        // A scroll box scrolls down its rows; sideways it would hide half of each.
        if (const auto *area = qobject_cast<const QScrollArea *>(child);
            area && area->horizontalScrollBar()->isVisible())
            problems << QStringLiteral("%1 scrolls sideways").arg(describe(child));
        if (const auto *label = qobject_cast<const QLabel *>(child))
            checkLabel(label, problems);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(child))
            checkButton(button, problems);
        else if (const auto *group = qobject_cast<const QGroupBox *>(child))
            checkGroupTitle(group, problems);
        // The recursion follows the checks of each child, so overlap is compared only among
        // siblings of the same parent.
        checkChildren(child, problems);
    }
    // Each pair is compared once, so four controls make six comparisons.
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                problems << QStringLiteral("%1 and %2 cover each other")
                                .arg(describe(controls[i]), describe(controls[j]));
}

// Everything wrong with the shown window's layout, one line each; empty when the window lies
// on its screen and every control shows whole.
inline QStringList layoutProblems(const QWidget *window)
{
    QStringList problems;
    // frameGeometry includes the title bar and borders, and availableGeometry leaves out the
    // screen areas reserved by the desktop, such as panels.
    const QScreen *screen = window->screen();
    const QRect free = screen->availableGeometry();
    if (!free.contains(window->frameGeometry()))
        problems << QStringLiteral("%1 at (%2,%3 %4x%5) is not inside the screen's %6x%7")
                        .arg(describe(window))
                        .arg(window->frameGeometry().x())
                        .arg(window->frameGeometry().y())
                        .arg(window->frameGeometry().width())
                        .arg(window->frameGeometry().height())
                        .arg(free.width())
                        .arg(free.height());
    checkChildren(window, problems);
    return problems;
}

} // namespace quorvel::test
