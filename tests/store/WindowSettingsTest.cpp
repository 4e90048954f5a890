// The window's settings under the keys earlier versions wrote, and back again.
#include "WindowSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(WindowSettings, ReadsTheStoredKeysAndDefaults)
{
    TempFolder folder;
    // The keys are spread over four sections, and EdtAppTitle is read from [default] while the
    // window keys come from [defualt].
    folder.write("defualt.ini",
                 "[defualt]\r\nSiteInd=3\r\nSoftwareInd=2\r\nCbWebsites=1\r\n"
                 "CbHideChar=1\r\nPnlLeftCWidth=420\r\nEditCurURL=https://a.example/\r\n"
                 "SpellingLanguage=de-DE\r\n[IMG]\r\nALT=a cat\r\n"
                 "[ORVIH]\r\nCbShowScriptError=0\r\n[default]\r\nEdtAppTitle=Mine\r\n");
    SettingsFile settings(folder.file("defualt.ini"));
    // The second argument is the address used when EditCurURL is absent, as the empty folder below
    // shows.
    WindowSettings w = readWindowSettings(settings, "qrc:/start.html");
    // SiteInd maps to websiteRow and SoftwareInd to articleRow.
    EXPECT_EQ(w.websiteRow, 3);
    EXPECT_EQ(w.articleRow, 2);
    EXPECT_TRUE(w.websiteListShown);
    EXPECT_TRUE(w.passwordHidden);
    EXPECT_EQ(w.listPanelWidth, 420);
    EXPECT_EQ(w.address, "https://a.example/");
    EXPECT_EQ(w.dialogs.imageAlt, "a cat");
    EXPECT_FALSE(w.scriptErrorsShown);
    EXPECT_EQ(w.projectName, "Mine");
    EXPECT_EQ(readSpellingLanguage(settings), "de-DE");
    // Keys not in the file keep their defaults.
    EXPECT_EQ(w.articlePanelHeight, 210);
    EXPECT_TRUE(w.simpleArticleMode);
    EXPECT_TRUE(w.websiteDetailsShown);

    TempFolder empty;
    // The file does not exist here, so every value is a default.
    SettingsFile none(empty.file("defualt.ini"));
    EXPECT_EQ(readWindowSettings(none, "qrc:/start.html").address, "qrc:/start.html");
    EXPECT_EQ(readSpellingLanguage(none), "");
}

TEST(WindowSettings, WhatIsWrittenReadsBackAndKeepsOtherKeys)
{
    TempFolder folder;
    // The keys already in the file belong to other users of it and must still be there after the
    // window settings are written.
    folder.write("defualt.ini", "[defualt]\r\nArticleTitle0.txt=Kept\r\n[0]\r\nurl=x\r\n");
    // The fields are set one by one so that each is checked through a write and a read.
    WindowSettings w;
    w.websiteRow = 7;
    w.articleRow = 1;
    w.articlePage = 1;
    w.articleDialogPage = 1;
    w.addressRowShown = true;
    w.simpleArticleMode = false;
    w.advancedMode = true;
    w.scriptErrorsShown = false;
    w.listPanelWidth = 300;
    w.articlePanelHeight = 180;
    w.address = "file:///tmp/page.html";
    w.projectName = "Project";
    w.dialogs = {"https://link.example/", "a link", "pic.png", "a picture"};
    {
        // This SettingsFile ends with the block, before a second one reads the same file.
        SettingsFile settings(folder.file("defualt.ini"));
        writeWindowSettings(settings, w);
        // The list and password toggles are stored by their own calls, not by writeWindowSettings.
        storeWebsiteListShown(settings, true);
        storePasswordHidden(settings, true);
        storeSpellingLanguage(settings, "fr-FR");
    }
    SettingsFile reread(folder.file("defualt.ini"));
    // The fallback address is never used because an address was stored.
    WindowSettings r = readWindowSettings(reread, "unused");
    EXPECT_EQ(r.websiteRow, 7);
    EXPECT_EQ(r.articleRow, 1);
    EXPECT_EQ(r.articlePage, 1);
    EXPECT_EQ(r.articleDialogPage, 1);
    EXPECT_TRUE(r.addressRowShown);
    EXPECT_FALSE(r.simpleArticleMode);
    EXPECT_TRUE(r.advancedMode);
    EXPECT_FALSE(r.scriptErrorsShown);
    EXPECT_EQ(r.listPanelWidth, 300);
    EXPECT_EQ(r.articlePanelHeight, 180);
    EXPECT_EQ(r.address, "file:///tmp/page.html");
    EXPECT_EQ(r.projectName, "Project");
    EXPECT_EQ(r.dialogs.linkUrl, "https://link.example/");
    EXPECT_EQ(r.dialogs.linkText, "a link");
    EXPECT_EQ(r.dialogs.imageSource, "pic.png");
    EXPECT_EQ(r.dialogs.imageAlt, "a picture");
    EXPECT_TRUE(r.websiteListShown);
    EXPECT_TRUE(r.passwordHidden);
    EXPECT_EQ(readSpellingLanguage(reread), "fr-FR");
    // The keys in [defualt] and [0] that were there before are untouched by the writes.
    EXPECT_EQ(reread.readString("defualt", "ArticleTitle0.txt", ""), "Kept");
    EXPECT_EQ(reread.readString("0", "url", ""), "x");
}
