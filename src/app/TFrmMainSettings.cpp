// Loading the workspace at start-up and saving the settings at shutdown.
#include "LocalText.h"
#include "TFrmMain.h"

#include "Addresses.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "FileTransaction.h"
#include "SettingsFile.h"
#include "TWebbrowser.h"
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

constexpr const char *mainSection = "defualt";
constexpr const char *projectSection = "default";
constexpr int defaultLeftWidth = 350;
constexpr int defaultArticleHeight = 210;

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
        SettingsFile &settings = m_workspace->settings();
        m_workspace->loadNames();

        // The website first: its page starts loading in the first tab while the rest of
        // the window is made.
        WebsiteStore &websites = m_workspace->websites();
        int siteInd = settings.readInteger(mainSection, "SiteInd", 0);
        // An index with no entry leaves the list without a current entry; selecting then
        // takes the first website.
        websites.selection()->setCurrentIndex(websites.names()->index(siteInd),
                                              QItemSelectionModel::NoUpdate);
        setCheckedAndRun(CbHideChar, settings.readBool(mainSection, "CbHideChar", false),
                         &TFrmMain::CbHideCharClick);
        websites.SelectWebsite(websites.currentIndex());

        m_workspace->articles().SelectArticle(settings.readInteger(mainSection, "SoftwareInd", 0));

        PnlPostEditor->setSelectedPage(settings.readInteger(mainSection, "ArticleEditTabInd", 0));
        m_articleEditTabInd2 = settings.readInteger(mainSection, "ArticleEditTabInd2", 0);
        CbEditURL->setChecked(settings.readBool(mainSection, "CbEditURL", false));
        m_simpleArticleMode = settings.readBool(mainSection, "SimpleArticleMode", true);
        CbEditURLClick();
        setCheckedAndRun(CbWebsites, settings.readBool(mainSection, "CbWebsites", false),
                         &TFrmMain::CbWebsitesClick);
        m_firstRunAddress =
            fromBytes(settings.readString(mainSection, "EditCurURL", addresses::startPage));
        EditCurURL->setText(m_firstRunAddress);
        m_leftWidth = settings.readInteger(mainSection, "PnlLeftCWidth", defaultLeftWidth);
        applyPanelSizes();
        MnAdvanceModel->setChecked(settings.readBool(mainSection, "IsAdvanceMode", false));
        compactLoginPanel();
        applyArticleBaseHeight(
            settings.readInteger(mainSection, "ArticleBaseHeight", defaultArticleHeight));
        ShowWebsiteDetails->setChecked(settings.readBool(mainSection, "ShowWebsiteDetails", true));
        compactLoginPanel();
        CbShowScriptError->setChecked(settings.readBool("ORVIH", "CbShowScriptError", true));

        m_dialogMemory.linkUrl = settings.readString("Link", "URL", "");
        m_dialogMemory.linkText = settings.readString("Link", "Text", "");
        m_dialogMemory.imageSource = settings.readString("IMG", "SRC", "");
        m_dialogMemory.imageAlt = settings.readString("IMG", "ALT", "");

        EdtAppTitle->setText(fromBytes(settings.readString(projectSection, "EdtAppTitle", "")));
    });
}

void TFrmMain::SaveSettings()
{
    SettingsFile &settings = m_workspace->settings();
    // The article's title (a key of the settings) and its content file go together.
    FileTransaction transaction(m_workspace->dataFolder());
    SettingsFile::Batch batch(settings);
    settings.writeInteger(mainSection, "SoftwareInd", m_workspace->articles().currentIndex());
    settings.writeInteger(mainSection, "SiteInd", m_workspace->websites().currentIndex());
    settings.writeInteger(mainSection, "ArticleEditTabInd", PnlPostEditor->selectedPage());
    settings.writeInteger(mainSection, "ArticleEditTabInd2", m_articleEditTabInd2);
    settings.writeBool(mainSection, "CbEditURL", CbEditURL->isChecked());
    settings.writeBool(mainSection, "SimpleArticleMode", m_simpleArticleMode);
    settings.writeBool(mainSection, "IsAdvanceMode", MnAdvanceModel->isChecked());
    settings.writeInteger(mainSection, "ArticleBaseHeight", m_articleHeight);
    settings.writeInteger(mainSection, "PnlLeftCWidth", m_leftWidth);
    settings.writeString(mainSection, "EditCurURL", toBytes(EditCurURL->text()));
    settings.writeString("Link", "URL", m_dialogMemory.linkUrl);
    settings.writeString("Link", "Text", m_dialogMemory.linkText);
    settings.writeString("IMG", "SRC", m_dialogMemory.imageSource);
    settings.writeString("IMG", "ALT", m_dialogMemory.imageAlt);
    settings.writeBool("ORVIH", "CbShowScriptError", CbShowScriptError->isChecked());
    m_workspace->articles().saveTitleAndContentIfChanged();
    settings.writeString(projectSection, "EdtAppTitle", toBytes(EdtAppTitle->text()));
    batch.commit();
    transaction.commit();
}

} // namespace quorvel
