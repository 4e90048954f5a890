#pragma once

// The data folder the paste tests start the window on: one website whose address is the
// form fixture, one article with a formatted body, a title, short and detail clauses.
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TextFile.h"

#include <QDir>
#include <QString>
#include <QUrl>

#include <string>

inline QString pasteFormUrl()
{
    return QUrl::fromLocalFile(QString(QUORVEL_FIXTURES) + "/form.html").toString();
}

// Writes the folder's files; `folder` ends with a slash.
inline void writePasteFolder(const std::string &folder)
{
    using namespace quorvel;
    QDir().mkpath(QString::fromStdString(folder));
    SettingsFile settings(folder + "defualt.ini");
    settings.writeString("0", "url", pasteFormUrl().toStdString());
    settings.writeString("0", "User", "ann.writer");
    settings.writeString("0", "JMPassword", ScrambleText(" pass word"));
    settings.writeString("defualt", "EditCurURL", pasteFormUrl().toStdString());
    settings.writeString("defualt", "ArticleTitle0.txt", "My Title");
    settings.writeBool("defualt", "CbEditURL", true);
    for (int i = 1; i <= 15; ++i)
        settings.writeString("software0", "ShowClause" + std::to_string(i),
                             "clause " + std::to_string(i));
    SaveListToFile({"<p><b>Bold</b> body</p>"}, folder + "html0.txt");
    SaveListToFile({"first line", "second line"}, folder + "Content0_2.txt");
    SaveListToFile({"Site"}, folder + "SDUrl.txt");
    SaveListToFile({"Article"}, folder + "articles.txt");
}
