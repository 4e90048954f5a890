/*
 * Shows article HTML in a separate top-level window holding a TWebbrowser under a problem label.
 * DocumentLoader feeds the HTML to the browser's page and reports the outcome: a load hides the
 * label, a failure writes its reason into it and shows it. Link clicks the browser reports are
 * passed on as linkClicked. ShowHtmlPreview starts the load and then shows and raises the window.
 */
#include "TfrmWebPagePreview.h"

#include "DocumentLoader.h"
#include "TWebbrowser.h"
#include "WindowFit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace quorvel {

TfrmWebPagePreview::TfrmWebPagePreview(QWidget *parent)
    : QWidget(parent, Qt::Window), m_browser(new TWebbrowser(this)),
      m_loader(new DocumentLoader(m_browser->page())), m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("TfrmWebPagePreview"));
    setWindowTitle(tr("Html Preview"));
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setAccessibleName(tr("Preview of the article"));
    m_browser->confineToArticle();
    connect(m_browser, &TWebbrowser::articleLinkClicked, this, &TfrmWebPagePreview::linkClicked);
    m_problem->setObjectName(QStringLiteral("LblPreviewProblem"));
    m_problem->setWordWrap(true);
    m_problem->setMargin(6);
    m_problem->hide();
    // A later successful load clears a reason left by an earlier failure.
    connect(m_loader, &DocumentLoader::loaded, m_problem, &QLabel::hide);
    connect(m_loader, &DocumentLoader::failed, this, [this](const QString &reason) {
        m_problem->setText(tr("The preview cannot show this article. %1").arg(reason));
        m_problem->show();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_problem);
    layout->addWidget(m_browser);

    // 30 pixels in from the corner of the screen's free area and 100 pixels smaller than it;
    // the frame keeps it inside that area.
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without any screen the size is worked out from an assumed 1024 by 768 area.
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // E.g. a free area of 1920 by 1040 gives 1820 by 940 placed 30,30 from its corner; a very
    // small screen falls back to 200 by 150, the minimum size.
    const QSize size(std::max(200, free.width() - 100), std::max(150, free.height() - 100));
    setGeometry(QRect(free.topLeft() + QPoint(30, 30), size));
    setMinimumSize(200, 150);
    WindowFit::install(this, size);
}

void TfrmWebPagePreview::ShowHtmlPreview(const QString &html)
{
    // A second call loads the new HTML into the same window and brings it forward again.
    m_loader->load(html);
    show();
    raise();
    activateWindow();
}

} // namespace quorvel
