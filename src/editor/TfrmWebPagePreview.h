#pragma once

#include <QWidget>

class QLabel;

namespace quorvel {

class DocumentLoader;
class TWebbrowser;

// "Html Preview": a window beside the main window that shows the article's HTML as a
// browser draws it. Not modal; a later preview replaces its content. The window comes up at
// once and the article follows as soon as the browser engine has it; an article the engine
// refuses (too large to show) is said at the top of the window.
class TfrmWebPagePreview : public QWidget {
    Q_OBJECT
public:
    // Sized from the screen: 30 pixels from its top left corner, 100 pixels smaller.
    explicit TfrmWebPagePreview(QWidget *parent = nullptr);

    void ShowHtmlPreview(const QString &html);

    TWebbrowser *browser() const { return m_browser; }

signals:
    // A link to a web address was clicked; the preview itself stays on the article.
    void linkClicked(const QUrl &url);

private:
    TWebbrowser *m_browser;
    DocumentLoader *m_loader;
    QLabel *m_problem;
};

} // namespace quorvel
