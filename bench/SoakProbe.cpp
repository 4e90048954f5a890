// The soak run: the program's main window under a long series of commands, one paste
// command after each website or article command. Pastes go through the keys into the fields
// of a local page and are read back from the page; list commands go through the list
// commands of the window with their dialogs answered, and are read back from the files of
// the data folder. Prints "soak-..." figures for quorvel-bench.
//
//   quorvel-soak-probe <empty working folder> [rounds]
//
// With "pastes <count>" instead of rounds it runs only paste commands and prints the median
// time of one ("paste-<count>", the command's hold included) and how many values arrived
// exactly in their field ("paste-<count>-intact").
#include "ArticleEditing.h"
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "PageScript.h"
#include "PasteCommands.h"
#include "ProcessMemory.h"
#include "Scrambler.h"
#include "Session.h"
#include "SettingsFile.h"
#include "TFrmArticleEdit.h"
#include "TFrmMain.h"
#include "TFrmURLEdit.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

// pageReady compares the browser's title with this, so it must match the title in pageHtml.
constexpr const char *pageTitle = "Soak form";
// Three fields with the ids pasteCommand targets: login, password and body.
constexpr const char *pageHtml =
    "<!DOCTYPE html><html><head><title>Soak form</title></head><body>"
    "<form onsubmit=\"return false\"><input id=\"login\"><input id=\"password\" "
    "type=\"password\"><textarea id=\"body\"></textarea></form></body></html>";

// Expected state of one website: the name goes to SDUrl.txt, url, user and password to the
// settings section named by its index.
struct Site {
    std::string name, url, user, password;
};
// Expected state of one article: name in articles.txt, title under ArticleTitle<index>.txt of
// section defualt, clause under ShowClause1 of software<index>.
struct Article {
    std::string name, title, clause;
};

// Says on the error channel what went wrong, for whoever reads the run.
void complain(const std::string &what)
{
    std::fprintf(stderr, "soak: %s\n", what.c_str());
}

// Drives the window while keeping its own lists of websites and articles in step with each
// command, so each check compares files and widgets with what the commands should have left.
class Soak {
public:
    Soak(const QString &folder, int rounds) : m_root(folder), m_rounds(rounds) {}

    int run();
    int runPastes(int count);

private:
    void prepare();
    bool startWindow();
    void listCommand(int round);
    void pasteCommand(int round);
    void sample();

    // The dialog commands: the steps run once the dialog the getter returns shows.
    void answer(const std::function<QDialog *()> &dialog, const std::function<void()> &steps);
    void addWebsite(int round);
    void updateWebsite(int round);
    void selectWebsite(int round);
    void removeWebsite(int round);
    void addArticle(int round);
    void updateArticle(int round);
    void selectArticle(int round);
    void removeArticle(int round);
    void clickRow(QListView *list, int row);

    // Compares the files of the data folder and the window with what the commands did.
    void checkWebsites(const char *command);
    void checkArticles(const char *command);
    void expect(bool good, const std::string &what);

    bool pageReady();
    QVariant evaluate(const QString &script);

    // Gives "<root>/Config/", the folder the window is opened on.
    std::string dataFolder() const { return m_root.toStdString() + "/Config/"; }
    // All sites share one page file; the query keeps their addresses apart, e.g. "3" gives
    // .../page.html?site=3.
    QString pageUrl(const QString &site) const
    {
        return QUrl::fromLocalFile(m_root + "/page.html").toString() + "?site=" + site;
    }

    QString m_root;
    int m_rounds;
    std::unique_ptr<TFrmMain> m_window;
    std::vector<Site> m_sites;
    // Index in m_sites the window should have selected; pasteCommand reads its user and password.
    int m_currentSite = 0;
    std::vector<Article> m_articles;
    int m_currentArticle = 0;
    std::vector<double> m_samples;
    // How long each paste command held the window, in milliseconds, and how many arrived.
    std::vector<double> m_pasteMs;
    // Pastes whose field held exactly the expected value within five seconds.
    int m_pastesIntact = 0;
    int m_lost = 0;
    int m_commands = 0;
};

// Writes the page and seeds the data folder with one website and one article, the state the checks
// start from.
void Soak::prepare()
{
    QDir().mkpath(QString::fromStdString(dataFolder()));
    QFile page(m_root + "/page.html");
    page.open(QIODevice::WriteOnly);
    page.write(pageHtml);
    page.close();

    // Values a paste could garble: a leading space, markup characters, letters beyond ASCII.
    m_sites = {{"first site", pageUrl("first").toStdString(), "first.user+tag@example.com",
                " first pass <&>\"'\u00e9"}};
    m_articles = {{"first article", "First title \u00ab\u00fc\u00bb \u6771\u4eac",
                   "first clause & <b>not bold</b>"}};
    // The settings writes are grouped in a batch and committed together.
    SettingsFile settings(dataFolder() + "defualt.ini");
    SettingsFile::Batch batch(settings);
    settings.writeString("0", "url", m_sites[0].url);
    settings.writeString("0", "User", m_sites[0].user);
    settings.writeString("0", "JMPassword", ScrambleText(m_sites[0].password));
    settings.writeString("defualt", "EditCurURL", m_sites[0].url);
    settings.writeString("defualt", "ArticleTitle0.txt", m_articles[0].title);
    settings.writeString("software0", "ShowClause1", m_articles[0].clause);
    batch.commit();
    // One-line name lists, matching the single entries the checks expect at first.
    SaveListToFile({m_sites[0].name}, dataFolder() + "SDUrl.txt");
    SaveListToFile({m_articles[0].name}, dataFolder() + "articles.txt");
}

// Opens the main window on the data folder; true once the page of site 0 has loaded after the
// first-run timer fired, within 60 seconds.
bool Soak::startWindow()
{
    m_window = std::make_unique<TFrmMain>(QString::fromStdString(dataFolder()));
    // Turns a failed save at close into a lost count and lets the close go on.
    m_window->confirmCloseAfterFailedSave = [this](const QString &reason) {
        expect(false, "the settings were not saved at close: " + reason.toStdString());
        return true;
    };
    // A refusal shown by a list command becomes a lost count instead of a message.
    m_window->listCommands().showMessage = [this](const QString &text) {
        expect(false, "a list command refused: " + text.toStdString());
    };
    // The first-run timer navigates again, to the saved address: the commands start once
    // that page has loaded, not on the page of the website selected before it.
    QObject scope;
    bool navigatedAgain = false;
    bool loadedAgain = false;
    // Both connections use scope as context, so they end when the function returns and never write
    // to these locals afterwards.
    QObject::connect(m_window->findChild<QTimer *>("TimerFirstRun"), &QTimer::timeout, &scope,
                     [&navigatedAgain] { navigatedAgain = true; });
    // A completion counts only after the timer has fired; one before it leaves loadedAgain false.
    QObject::connect(m_window->currentBrowser(), &TWebbrowser::documentComplete, &scope,
                     [&] { loadedAgain = navigatedAgain; });
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    return QTest::qWaitFor([&] { return loadedAgain && pageReady(); }, 60000);
}

// True when loading is complete, the title is the soak form's, and the address is the model's
// current site.
bool Soak::pageReady()
{
    // The page of the selected website, which the website commands open.
    TWebbrowser *browser = m_window->currentBrowser();
    return browser->readyState() == TWebbrowser::ReadyState::Complete &&
           browser->title() == pageTitle &&
           browser->url().toString().toStdString() ==
               m_sites[static_cast<size_t>(m_currentSite)].url;
}

// Main world, ten seconds at most; with no result an invalid QVariant, read as false or an empty
// string.
QVariant Soak::evaluate(const QString &script)
{
    return test::runJavaScriptAndWait(m_window->currentBrowser()->page(), script,
                                      std::chrono::seconds(10), test::ScriptWorld::Main)
        .value_or(QVariant());
}

void Soak::expect(bool good, const std::string &what)
{
    if (good)
        return;
    ++m_lost;
    complain(what);
}

// Call before issuing the command: the watch, owned by the window, polls the getter every 5 ms,
// runs the steps on the first visible dialog and then deletes itself.
void Soak::answer(const std::function<QDialog *()> &dialog, const std::function<void()> &steps)
{
    auto *watch = new QTimer(m_window.get());
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, [=, this] {
        QDialog *shown = dialog();
        if (!shown || !shown->isVisible())
            return;
        watch->stop();
        watch->deleteLater();
        steps();
        // The steps should close the dialog by Confirm; one still open is counted as lost and
        // rejected so the run can continue.
        if (shown->isVisible()) {
            expect(false, "a dialog stayed open after Confirm");
            shown->reject();
        }
    });
    watch->start();
}

// Scrolls the row into view first, so its visual rectangle lies in the viewport, then clicks its
// centre.
void Soak::clickRow(QListView *list, int row)
{
    QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// ---------------------------------------------------------------------------------------------
// Websites

void Soak::addWebsite(int round)
{
    // Round n gives "site n", "user<n>", "pass n" and the page address with ?site=n; e.g. round 8
    // adds "site 8" with user "user8".
    std::string n = std::to_string(round);
    Site site{"site " + n, pageUrl(QString::number(round)).toStdString(), "user" + n, "pass " + n};
    answer([this] { return m_window->listCommands().websiteEditor(); },
           [this, &site] {
               TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
               editor->EdtSiteName->setText(QString::fromStdString(site.name));
               editor->EditURL->setText(QString::fromStdString(site.url));
               editor->EdtUserName->setText(QString::fromStdString(site.user));
               editor->EdtPassword->setText(QString::fromStdString(site.password));
               editor->BtnConfirm->click();
           });
    m_window->listCommands().BtnAddURLClick();
    // The new site is appended and becomes current, which checkWebsites then expects the window to
    // have selected.
    m_sites.push_back(site);
    m_currentSite = static_cast<int>(m_sites.size()) - 1;
    checkWebsites("add website");
}

void Soak::updateWebsite(int round)
{
    // Changed first, so the dialog steps type the new user and password and the check expects
    // them.
    Site &site = m_sites[static_cast<size_t>(m_currentSite)];
    site.user = "updated" + std::to_string(round);
    site.password = "new pass " + std::to_string(round);
    answer([this] { return m_window->listCommands().websiteEditor(); },
           [this, &site] {
               TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
               editor->EdtUserName->setText(QString::fromStdString(site.user));
               editor->EdtPassword->setText(QString::fromStdString(site.password));
               editor->BtnConfirm->click();
           });
    m_window->listCommands().BtnUpdateURLClick();
    checkWebsites("update website");
}

void Soak::selectWebsite(int round)
{
    // Never the last one: the removal that follows leaves a website selected.
    m_currentSite = (round / 8) % (static_cast<int>(m_sites.size()) - 1);
    // Each cycle of eight adds one website and removes one, so at select there are two: (round /
    // 8) % 1 is 0, and row 0 is clicked.
    clickRow(test::widgets(*m_window).websiteList, m_currentSite);
    checkWebsites("select website");
}

void Soak::removeWebsite(int)
{
    // The removal is issued by the Delete key on the focused list; no dialog is answered for it.
    test::widgets(*m_window).websiteList->setFocus();
    QTest::keyClick(test::widgets(*m_window).websiteList, Qt::Key_Delete);
    // The current index stays, so it now names the site after the removed one: with row 0 of two
    // removed, the site added this cycle.
    m_sites.erase(m_sites.begin() + m_currentSite);
    checkWebsites("remove website");
}

// Checks the names file, each section's url, user and unscrambled password, the selected index,
// and the login panel against the model.
void Soak::checkWebsites(const char *command)
{
    std::string where = std::string(command) + ": ";
    Lines names;
    for (const Site &site : m_sites)
        names.push_back(site.name);
    expect(loadLines(dataFolder() + "SDUrl.txt") == names, where + "the names file differs");
    SettingsFile stored(dataFolder() + "defualt.ini");
    for (size_t i = 0; i < m_sites.size(); ++i) {
        // Sections are named by position, "0", "1" and so on, so after a removal they must be
        // renumbered for these to match.
        std::string section = std::to_string(i);
        const Site &site = m_sites[i];
        expect(stored.readString(section, "url", "") == site.url, where + "url of " + section);
        expect(stored.readString(section, "User", "") == site.user, where + "user of " + section);
        expect(UnscrambleText(stored.readString(section, "JMPassword", "")) == site.password,
               where + "password of " + section);
    }
    const Site &current = m_sites[static_cast<size_t>(m_currentSite)];
    expect(m_window->workspace().websites().currentIndex() == m_currentSite,
           where + "another website is selected");
    expect(test::widgets(*m_window).loginName->text().toStdString() == current.user,
           where + "the login panel shows another user");
    expect(test::widgets(*m_window).password->text().toStdString() == current.password,
           where + "the login panel shows another password");
}

// ---------------------------------------------------------------------------------------------
// Articles

void Soak::addArticle(int round)
{
    std::string n = std::to_string(round);
    Article article{"article " + n, "Title " + n, "clause " + n};
    // Passed to answer for polling and called again in the steps, so they act on the dialog shown
    // at that moment.
    auto editor = [this] { return m_window->articleEditing().articleEditor(); };
    answer(editor, [editor, &article] {
        TFrmArticleEdit *e = editor();
        e->EdtArticleName->setText(QString::fromStdString(article.name));
        e->EdtArticleTitle->setText(QString::fromStdString(article.title));
        // The first short clause row; checkArticles reads it back as ShowClause1.
        e->shortRows[0].text->setText(QString::fromStdString(article.clause));
        e->BtnConfirm->click();
    });
    m_window->listCommands().BtnAddArticleClick();
    m_articles.push_back(article);
    m_currentArticle = static_cast<int>(m_articles.size()) - 1;
    checkArticles("add article");
}

void Soak::updateArticle(int round)
{
    // Changed before the command so the steps type the new title and clause and the check expects
    // them.
    Article &article = m_articles[static_cast<size_t>(m_currentArticle)];
    article.title = "Updated title " + std::to_string(round);
    article.clause = "updated clause " + std::to_string(round);
    auto editor = [this] { return m_window->articleEditing().articleEditor(); };
    answer(editor, [editor, &article] {
        TFrmArticleEdit *e = editor();
        e->EdtArticleTitle->setText(QString::fromStdString(article.title));
        e->shortRows[0].text->setText(QString::fromStdString(article.clause));
        e->BtnConfirm->click();
    });
    m_window->listCommands().BtnUpdateArticleClick();
    checkArticles("update article");
}

void Soak::selectArticle(int round)
{
    // Same choice as for websites: with two articles at this point it always picks row 0.
    m_currentArticle = (round / 8) % (static_cast<int>(m_articles.size()) - 1);
    clickRow(test::widgets(*m_window).articleList, m_currentArticle);
    checkArticles("select article");
}

void Soak::removeArticle(int)
{
    test::widgets(*m_window).articleList->setFocus();
    QTest::keyClick(test::widgets(*m_window).articleList, Qt::Key_Delete);
    // E.g. with row 0 removed the index becomes max(-1, 0) = 0, the article added this cycle.
    m_articles.erase(m_articles.begin() + m_currentArticle);
    // The article before the removed one is selected, or the first.
    m_currentArticle = std::max(m_currentArticle - 1, 0);
    checkArticles("remove article");
}

// Checks names, each title and first clause in the settings, the selected index, the editor's
// title field and the current article's first clause.
void Soak::checkArticles(const char *command)
{
    std::string where = std::string(command) + ": ";
    Lines names;
    for (const Article &article : m_articles)
        names.push_back(article.name);
    expect(loadLines(dataFolder() + "articles.txt") == names, where + "the names file differs");
    SettingsFile stored(dataFolder() + "defualt.ini");
    for (size_t i = 0; i < m_articles.size(); ++i) {
        std::string n = std::to_string(i);
        const Article &article = m_articles[i];
        expect(stored.readString("defualt", "ArticleTitle" + n + ".txt", "") == article.title,
               where + "title of " + n);
        expect(stored.readString("software" + n, "ShowClause1", "") == article.clause,
               where + "clause of " + n);
    }
    const Article &current = m_articles[static_cast<size_t>(m_currentArticle)];
    ArticleStore &articles = m_window->workspace().articles();
    expect(articles.currentIndex() == m_currentArticle, where + "another article is selected");
    expect(m_window->contentEditor()->titleField()->text().toStdString() == current.title,
           where + "the title field shows another title");
    expect(articles.currentArticle().shortClauses[0].text == current.clause,
           where + "another clause is current");
}

// ---------------------------------------------------------------------------------------------

void Soak::listCommand(int round)
{
    using Command = void (Soak::*)(int);
    // round % 8 picks the command: e.g. round 13 gives 5, updateArticle. Each cycle adds, updates,
    // selects and removes once per list.
    static constexpr Command commands[] = {
        &Soak::addWebsite, &Soak::updateWebsite, &Soak::selectWebsite, &Soak::removeWebsite,
        &Soak::addArticle, &Soak::updateArticle, &Soak::selectArticle, &Soak::removeArticle};
    (this->*commands[round % 8])(round);
    sample();
}

void Soak::pasteCommand(int round)
{
    struct Paste {
        Qt::Key key;
        const char *field;
    };
    // Pressed with Ctrl: U pastes the login, W the password, F1 and 1 go into the body.
    static constexpr Paste pastes[] = {
        {Qt::Key_U, "login"}, {Qt::Key_W, "password"}, {Qt::Key_F1, "body"}, {Qt::Key_1, "body"}};
    // The same round % 4 picks key and expected value: e.g. round 6 gives 2, Ctrl+F1 into body,
    // expecting the current article's title.
    const Paste &paste = pastes[round % 4];
    const Site &site = m_sites[static_cast<size_t>(m_currentSite)];
    const Article &article = m_articles[static_cast<size_t>(m_currentArticle)];
    const std::string &value = round % 4 == 0   ? site.user
                               : round % 4 == 1 ? site.password
                               : round % 4 == 2 ? article.title
                                                : article.clause;
    std::string what = "paste " + std::to_string(round) + " into " + paste.field;

    // A list command may have opened another page; the paste goes into the form once shown.
    if (!QTest::qWaitFor([this] { return pageReady(); }, 20000)) {
        expect(false, what + ": the page did not load");
        // Missed pastes still sample, keeping the count at two commands per round.
        sample();
        return;
    }
    TWebbrowser *browser = m_window->currentBrowser();
    // A dialog of the list command had the keyboard; the offscreen platform leaves giving
    // it back to the program, as a window manager would not.
    m_window->activateWindow();
    // Pastes go to the focused widget whether or not the window became active in time.
    (void)QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window.get(); }, 5000);
    QString field = QString("document.getElementById('%1')").arg(paste.field);
    browser->setFocus();
    // Three waits in order, each skipped if one before failed: Qt focus in the browser, the
    // document's focus, then the field emptied and active, so the read-back shows only this paste.
    bool focused =
        QTest::qWaitFor([browser] { return browser->isAncestorOf(QApplication::focusWidget()); },
                        5000) &&
        QTest::qWaitFor([this] { return evaluate("document.hasFocus()").toBool(); }, 5000) &&
        QTest::qWaitFor(
            [&] {
                return evaluate(field + ".value = ''; " + field + ".focus(); " +
                                "document.activeElement === " + field)
                    .toBool();
            },
            5000);
    if (!focused) {
        expect(false, what + ": the field did not take the focus");
        sample();
        return;
    }
    QElapsedTimer command;
    command.start();
    QTest::keyClick(QApplication::focusWidget(), paste.key, Qt::ControlModifier);
    // The command lasts until its hold is over, as the next paste waits for that.
    (void)QTest::qWaitFor([this] { return !m_window->session().paste().isBusy(); }, 5000);
    // Recorded even when the wait ran out, so a paste still busy adds about five seconds.
    m_pasteMs.push_back(static_cast<double>(command.nsecsElapsed()) / 1e6);
    QString expected = QString::fromStdString(value);
    // Exact text within five seconds; a partial or garbled value keeps polling until the timeout.
    bool arrived =
        QTest::qWaitFor([&] { return evaluate(field + ".value").toString() == expected; }, 5000);
    m_pastesIntact += arrived ? 1 : 0;
    expect(arrived, what + ": \"" + evaluate(field + ".value").toString().toStdString() +
                        "\" arrived instead of \"" + value + "\"");
    sample();
}

// Every command path ends here once, so a run of N rounds makes 2N samples.
void Soak::sample()
{
    ++m_commands;
    m_samples.push_back(residentKiBWithChildren());
}

// Each round is one list command then one paste; the figures go to standard output for
// quorvel-bench.
int Soak::run()
{
    prepare();
    if (!startWindow()) {
        complain("the window did not start with its page");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < m_rounds; ++round) {
        listCommand(round);
        pasteCommand(round);
    }
    double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    m_window->close();

    // Mean resident memory over the first and over the last hundred commands.
    size_t span = std::min<size_t>(100, m_samples.size() / 2);
    // span is at most half the samples, so the windows never overlap: 16 rounds give 32 samples
    // and windows of 16; 1000 rounds give windows of 100.
    auto mean = [span](auto from) { return std::accumulate(from, from + span, 0.0) / span; };
    double first = mean(m_samples.begin());
    double last = mean(m_samples.end() - static_cast<std::ptrdiff_t>(span));
    std::printf("soak-commands %d commands\n", m_commands);
    std::printf("soak-seconds %.1f s\n", seconds);
    std::printf("soak-rss-first-100 %.1f MiB\n", first / 1024.0);
    std::printf("soak-rss-last-100 %.1f MiB\n", last / 1024.0);
    // Growth against the first window, e.g. 400 to 410 MiB prints 2.50 %.
    std::printf("soak-rss-growth %.2f %%\n", (last - first) / first * 100.0);
    std::printf("soak-lost %d\n", m_lost);
    std::fflush(stdout);
    return 0;
}

// Only pastes, on the seeded site and article, so the values cycle through the same four.
int Soak::runPastes(int count)
{
    prepare();
    if (!startWindow()) {
        complain("the window did not start with its page");
        return 1;
    }
    for (int round = 0; round < count; ++round)
        pasteCommand(round);
    m_window->close();
    std::vector<double> times = m_pasteMs;
    std::sort(times.begin(), times.end());
    // Upper middle of the sorted times: 100 pastes give index 50; with none the figures print -1.
    double median = times.empty() ? -1 : times[times.size() / 2];
    std::printf("paste-%d %.1f ms\n", count, median);
    std::printf("paste-%d-range %.1f to %.1f ms\n", count, times.empty() ? -1 : times.front(),
                times.empty() ? -1 : times.back());
    std::printf("paste-%d-intact %d of %d\n", count, m_pastesIntact, count);
    std::fflush(stdout);
    return 0;
}

} // namespace

// Exits 2 without a working folder, otherwise with the code of run or runPastes.
int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    setUpWebEngine();
    QApplication application(argc, argv);
    // "pastes" needs a count after it; counts below 1, or text atoi reads as 0, become 1.
    if (argc > 3 && std::string(argv[2]) == "pastes")
        return Soak(QString::fromLocal8Bit(argv[1]), 0).runPastes(std::max(1, std::atoi(argv[3])));
    // Without a count 1000 rounds; a given count is raised to at least 16, e.g. 7 runs 16 rounds.
    int rounds = argc > 2 ? std::max(16, std::atoi(argv[2])) : 1000;
    Soak soak(QString::fromLocal8Bit(argv[1]), rounds);
    return soak.run();
}
