// Loading the workspace at start-up and saving the settings at shutdown.
#include "ArticleEditing.h"
#include "LocalText.h"
#include "TFrmMain.h"

#include "Addresses.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "Session.h"
#include "SettingsFile.h"
#include "TWebbrowser.h"
#include "WindowSettings.h"
#include "Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QSplitter>

#include <algorithm>

namespace quorvel {

namespace {

} // namespace

void TFrmMain::applyArticleBaseHeight(int height)
{
    height = std::min(height, this->height() - 200);
    m_articleHeight = std::max(height, 25);
    applyPanelSizes();
}

void TFrmMain::applyPanelSizes()
{
    // The splitters at the window's present size, which may be smaller than the screen's.
    layout()->activate();
    // The list column and the article panel never smaller than their controls need; the
    // article panel leaves the browser 200 pixels of the window's present height.
    m_leftWidth = std::max(m_leftWidth, m_listColumn->minimumSizeHint().width());
    const int leastArticle = m_articlePanel->minimumSizeHint().height();
    m_articleHeight =
        std::clamp(m_articleHeight, leastArticle, std::max(height() - 200, leastArticle));
    int wide = isVisible() ? m_listSplitter->width() : std::max(m_listSplitter->width(), width());
    m_listSplitter->setSizes({m_leftWidth, std::max(0, wide - m_leftWidth)});
    int high = std::max(m_browserSplitter->height(), height() - 150);
    m_browserSplitter->setSizes({std::max(0, high - m_articleHeight), m_articleHeight});
}

void TFrmMain::LoadWorkspace()
{
    runStoreOperation([this] {
        workspace().loadNames();
        m_session->readKeyringPasswords();
        const WindowSettings saved =
            readWindowSettings(workspace().settings(), addresses::startPage);

        // The website first: its page starts loading in the first tab while the rest of
        // the window is made.
        WebsiteStore &websites = workspace().websites();
        // An index with no entry leaves the list without a current entry; selecting then
        // takes the first website.
        websites.selection()->setCurrentIndex(websites.names()->index(saved.websiteRow),
                                              QItemSelectionModel::NoUpdate);
        setCheckedAndRun(m_hidePassword, saved.passwordHidden, &TFrmMain::CbHideCharClick);
        websites.SelectWebsite(websites.currentIndex());
        // Opened early or not, the page is the selected website's from here on.
        m_earlyAddress.clear();

        workspace().articles().SelectArticle(saved.articleRow);

        m_contentEditor->setSelectedPage(saved.articlePage);
        m_articleEditing->setContentPage(saved.articleDialogPage);
        m_showAddressRow->setChecked(saved.addressRowShown);
        m_simpleArticleMode = saved.simpleArticleMode;
        CbEditURLClick();
        setCheckedAndRun(m_showWebsites, saved.websiteListShown, &TFrmMain::CbWebsitesClick);
        m_firstRunAddress = fromBytes(saved.address);
        m_address->setText(m_firstRunAddress);
        m_leftWidth = saved.listPanelWidth;
        applyPanelSizes();
        m_advancedModeAction->setChecked(saved.advancedMode);
        compactLoginPanel();
        applyArticleBaseHeight(saved.articlePanelHeight);
        m_websiteDetailsAction->setChecked(saved.websiteDetailsShown);
        compactLoginPanel();
        m_showScriptErrors->setChecked(saved.scriptErrorsShown);
        m_articleEditing->dialogMemory() = saved.dialogs;
        m_projectName->setText(fromBytes(saved.projectName));
    });
}

void TFrmMain::SaveSettings()
{
    WindowSettings window;
    window.articleRow = workspace().articles().currentIndex();
    window.websiteRow = workspace().websites().currentIndex();
    window.articlePage = m_contentEditor->selectedPage();
    window.articleDialogPage = m_articleEditing->contentPage();
    window.addressRowShown = m_showAddressRow->isChecked();
    window.simpleArticleMode = m_simpleArticleMode;
    window.advancedMode = m_advancedModeAction->isChecked();
    window.articlePanelHeight = m_articleHeight;
    window.listPanelWidth = m_leftWidth;
    window.address = toBytes(m_address->text());
    window.dialogs = m_articleEditing->dialogMemory();
    window.scriptErrorsShown = m_showScriptErrors->isChecked();
    window.projectName = toBytes(m_projectName->text());

    m_session->saveAtClose(window);
}

} // namespace quorvel
