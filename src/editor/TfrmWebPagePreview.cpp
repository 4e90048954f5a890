#include "TfrmWebPagePreview.h"

#include "HtmlDocument.h"
#include "TWebbrowser.h"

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

    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    setGeometry(30, 30, std::max(200, screenSize.width() - 100),
                std::max(150, screenSize.height() - 100));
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
