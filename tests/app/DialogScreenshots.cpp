// Opens the article editor, the link dialog and the image dialog over the main window on a
// small sample workspace and saves a picture of each, for the README.
// scripts/screenshot.sh runs it under a virtual display.
#include "ArticleEditing.h"
#include "EngineSetup.h"
#include "ModalDriver.h"
#include "SettingsFile.h"
#include "TFrmArticleEdit.h"
#include "TFrmImage.h"
#include "TFrmLink.h"
#include "TFrmMain.h"
#include "TextFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace quorvel;

namespace {

// Every name is appended directly to folder, so folder must end with a separator. Keys and file
// names are used exactly as spelled here, and the numeric suffixes pick the first article (0) and
// its clauses (1 to 5).
void makeSampleWorkspace(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    SettingsFile::Batch batch(settings);
    SaveListToFile({"Ten Tips for Better Sleep"}, folder + "articles.txt");
    settings.writeString("defualt", "ArticleTitle0.txt", "Ten Tips for Better Sleep");
    SaveListToFile({"<p><b>Sleep</b> is the best medicine.</p>"}, folder + "html0.txt");
    const char *names[] = {"Author", "Keywords", "Category", "Summary", "Website"};
    const char *texts[] = {"Jane Writer", "sleep, health, rest", "Health", "Ten simple habits",
                           "https://example.org/"};
    // The index is shifted by one in the keys: i = 0 writes ShowClauseDisplay1 = "Author" and
    // ShowClause1 = "Jane Writer".
    for (int i = 0; i < 5; ++i) {
        settings.writeString("software0", "ShowClauseDisplay" + std::to_string(i + 1), names[i]);
        settings.writeString("software0", "ShowClause" + std::to_string(i + 1), texts[i]);
    }
    settings.writeString("software0", "DetailClauseDisplay1", "About the author");
    SaveListToFile({"Jane writes about health and habits.", "She lives by the sea."},
                   folder + "Content0_1.txt");
    settings.writeString("Link", "Text", "Read more");
    settings.writeString("Link", "URL", "https://example.org/sleep");
    settings.writeString("IMG", "SRC", "qrc:/quorvel/logo.svg");
    settings.writeString("IMG", "ALT", "Quorvel");
    // All the writes above are committed here, through the batch opened at the top, before the
    // main window reads the folder.
    batch.commit();
}

// Saves a picture of the dialog a moment after it shows (so its pages have drawn), then
// closes it.
void shootWhenShown(QDialog *dialog, const QString &path, bool &saved,
                    const std::function<void()> &prepare = {})
{
    // saved is captured by reference, so it must outlive the dialog; in main it is a local that
    // lives through application.exec(). prepare runs before the wait, so its change has drawn by
    // the time of the grab.
    whenShown(dialog, [dialog, path, &saved, prepare] {
        if (prepare)
            prepare();
        // A nested event loop keeps painting and other events flowing during the 1.5 second pause,
        // which a plain sleep would block.
        QEventLoop settle;
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
        // The grab is evaluated first, so every picture is attempted even after an earlier
        // failure, and one failed save keeps saved false.
        saved = dialog->grab().save(path) && saved;
        dialog->reject();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Exit code 2 means no output folder was given.
    if (argc < 2)
        return 2;
    const QString outputFolder = QString::fromLocal8Bit(argv[1]);
    setUpWebEngine();
    QApplication application(argc, argv);
    // The temporary folder, and with it the sample workspace, is deleted when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    makeSampleWorkspace(folder);

    TFrmMain window(QString::fromStdString(folder));
    window.resize(1280, 800);
    window.show();
    bool saved = true;
    // The 500 ms delay gives the main window time to show before any dialog opens over it.
    QTimer::singleShot(500, &application, [&] {
        ArticleEditing &editing = window.articleEditing();
        // Each zero timer is queued ahead of the call that opens its dialog, so it runs from the
        // event loop rather than before that call.
        QTimer::singleShot(0, &application, [&] {
            shootWhenShown(editing.articleEditor(), outputFolder + "/article-editor.png", saved);
        });
        editing.openArticleEditor(true, true);

        QTimer::singleShot(0, &application, [&] {
            shootWhenShown(editing.linkDialog(), outputFolder + "/link-dialog.png", saved);
        });
        editing.BtnAddLinkClick();

        QTimer::singleShot(0, &application, [&] {
            TFrmImage *image = editing.imageDialog();
            shootWhenShown(image, outputFolder + "/image-dialog.png", saved,
                           [image] { image->EdtWidth->setText("96"); });
        });
        editing.BtnImageClick();
        // This runs inside application.exec(), which returns this code: 0 when every picture
        // saved, 1 otherwise.
        application.exit(saved ? 0 : 1);
    });
    return application.exec();
}
