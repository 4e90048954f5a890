// Opens the main window on a small sample workspace and saves a picture of it, for the
// README. scripts/screenshot.sh runs it under a virtual display.
#include "BrowserTabs.h"
#include "EngineSetup.h"
#include "Scrambler.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace quorvel;

namespace {

// Builds a sample workspace of four sites and two articles in the given folder, which must end in
// a slash because file names are appended to it directly. Every write goes through one batch,
// committed as the last step.
void makeSampleWorkspace(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    SettingsFile::Batch batch(settings);
    const char *sites[] = {"ArticleHub", "EzineWriters", "GoArticles Plus", "WriteSpot"};
    Lines names;
    // The loop index becomes the settings section name, "0" to "3", so section 2 belongs to
    // "GoArticles Plus", the third entry written to SDUrl.txt.
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i);
        names.push_back(sites[i]);
        settings.writeString(n, "url", "qrc:/quorvel/start.html");
        settings.writeString(n, "User", "jane.writer");
        // The password goes into the settings through ScrambleText rather than as typed.
        settings.writeString(n, "JMPassword", ScrambleText("secret"));
    }
    SaveListToFile(names, folder + "SDUrl.txt");
    SaveListToFile({"Ten Tips for Better Sleep", "Choosing a Road Bike"}, folder + "articles.txt");
    settings.writeString("defualt", "ArticleTitle0.txt", "Ten Tips for Better Sleep");
    SaveListToFile({"<p><b>Sleep</b> is the best medicine. Here are ten tips.</p>"},
                   folder + "html0.txt");
    settings.writeBool("defualt", "CbWebsites", true);
    settings.writeBool("defualt", "CbEditURL", true);
    batch.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // The only argument is the path of the picture to save; without it the program exits with 2
    // and opens no window.
    if (argc < 2)
        return 2;
    QString output = QString::fromLocal8Bit(argv[1]);
    setUpWebEngine();
    QApplication application(argc, argv);
    // The temporary directory and the workspace under its Config folder are removed when main
    // returns.
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    makeSampleWorkspace(folder);

    TFrmMain window(QString::fromStdString(folder));
    window.resize(1280, 800);
    window.show();
    // Once the first browser reports a finished document, the window is grabbed 1.5 seconds later.
    // The program exits with 0 if the picture was saved and 1 if saving failed.
    QObject::connect(window.browserTabs()->firstBrowser(), &TWebbrowser::documentComplete,
                     &application, [&] {
                         QTimer::singleShot(1500, &application, [&] {
                             bool saved = window.grab().save(output);
                             application.exit(saved ? 0 : 1);
                         });
                     });
    return application.exec();
}
