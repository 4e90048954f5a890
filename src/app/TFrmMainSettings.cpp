// Loading the workspace at start-up and saving the settings at shutdown.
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
    m_leftWidth = std::max(m_leftWidth, PnlLeftC->minimumSizeHint().width());
    const int leastArticle = GbArticleBase->minimumSizeHint().height();
    m_articleHeight =
        std::clamp(m_articleHeight, leastArticle, std::max(height() - 200, leastArticle));
    int wide = isVisible() ? SplitLeft2->width() : std::max(SplitLeft2->width(), width());
    SplitLeft2->setSizes({m_leftWidth, std::max(0, wide - m_leftWidth)});
    int high = std::max(SplitterBottom->height(), height() - 150);
    SplitterBottom->setSizes({std::max(0, high - m_articleHeight), m_articleHeight});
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
        setCheckedAndRun(CbHideChar, saved.passwordHidden, &TFrmMain::CbHideCharClick);
        websites.SelectWebsite(websites.currentIndex());

        workspace().articles().SelectArticle(saved.articleRow);

        PnlPostEditor->setSelectedPage(saved.articlePage);
        m_articleEditTabInd2 = saved.articleDialogPage;
        CbEditURL->setChecked(saved.addressRowShown);
        m_simpleArticleMode = saved.simpleArticleMode;
        CbEditURLClick();
        setCheckedAndRun(CbWebsites, saved.websiteListShown, &TFrmMain::CbWebsitesClick);
        m_firstRunAddress = fromBytes(saved.address);
        EditCurURL->setText(m_firstRunAddress);
        m_leftWidth = saved.listPanelWidth;
        applyPanelSizes();
        MnAdvanceModel->setChecked(saved.advancedMode);
        compactLoginPanel();
        applyArticleBaseHeight(saved.articlePanelHeight);
        ShowWebsiteDetails->setChecked(saved.websiteDetailsShown);
        compactLoginPanel();
        CbShowScriptError->setChecked(saved.scriptErrorsShown);
        m_dialogMemory = saved.dialogs;
        EdtAppTitle->setText(fromBytes(saved.projectName));
    });
}

void TFrmMain::SaveSettings()
{
    WindowSettings window;
    window.articleRow = workspace().articles().currentIndex();
    window.websiteRow = workspace().websites().currentIndex();
    window.articlePage = PnlPostEditor->selectedPage();
    window.articleDialogPage = m_articleEditTabInd2;
    window.addressRowShown = CbEditURL->isChecked();
    window.simpleArticleMode = m_simpleArticleMode;
    window.advancedMode = MnAdvanceModel->isChecked();
    window.articlePanelHeight = m_articleHeight;
    window.listPanelWidth = m_leftWidth;
    window.address = toBytes(EditCurURL->text());
    window.dialogs = m_dialogMemory;
    window.scriptErrorsShown = CbShowScriptError->isChecked();
    window.projectName = toBytes(EdtAppTitle->text());

    m_session->saveAtClose(window);
}

} // namespace quorvel
