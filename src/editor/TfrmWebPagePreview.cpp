#include "TfrmWebPagePreview.h"

#include "HtmlDocument.h"
#include "TWebbrowser.h"
#include "WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {

TfrmWebPagePreview::TfrmWebPagePreview(QWidget *parent)
    : QWidget(parent, Qt::Window), m_browser(new TWebbrowser(this))
{
    setObjectName(QStringLiteral("TfrmWebPagePreview"));
    setWindowTitle(tr("Html Preview"));
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->confineToArticle();
    connect(m_browser, &TWebbrowser::articleLinkClicked, this, &TfrmWebPagePreview::linkClicked);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    // 30 pixels in from the corner of the screen's free area and 100 pixels smaller than it;
    // the frame keeps it inside that area.
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size(std::max(200, free.width() - 100), std::max(150, free.height() - 100));
    setGeometry(QRect(free.topLeft() + QPoint(30, 30), size));
    setMinimumSize(200, 150);
    WindowFit::install(this, size);
    m_browser->navigate(QStringLiteral("about:blank"));
}

void TfrmWebPagePreview::ShowHtmlPreview(const QString &html)
{
    try {
        LoadDocumentHtml(m_browser, html);
    } catch (const HtmlDocumentError &) {
        // The window shows what it showed before.
    }
    show();
    raise();
    activateWindow();
}

} // namespace quorvel
