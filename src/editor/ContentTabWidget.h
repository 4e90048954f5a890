#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace quorvel {

// The tabs of the content editor's page control, drawn by the program: the
// selected tab bold in the control's own colours, the other plain black on
// the panel background.
class ContentTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit ContentTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
};

// The page control of the content editor. Beside its tabs it shows, in red,
// the shortcut that pastes the content into a web page.
class ContentTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit ContentTabWidget(QWidget *parent = nullptr);

    static QString shortcutHint();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quorvel
