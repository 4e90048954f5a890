// One F4 filling seven remembered fields against the same seven values pasted by seven
// shortcut commands, in the real main window on a local page. The user's clicks between the
// shortcuts are not timed; the fill's own work in the page is. Then one F4 filling a form of
// fifty remembered fields. Prints "paste-7", "fill-form-7", their ratio and "fill-form-50" for
// quorvel-bench.
//
//   quorvel-fill-probe <empty working folder>
#include "BrowserTabs.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "FormFieldStore.h"
#include "FormFillCommands.h"
#include "PageScript.h"
#include "PasteCommands.h"
#include "Scrambler.h"
#include "Session.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace quorvel;

namespace {

// Rounds for the paste timing and for each fill timing; with five, the median is the third value
// after sorting.
constexpr int repetitions = 5;

// The seven targets of the pastes: six form controls and an editable body in an iframe given by
// srcdoc; the submit handler returns false so nothing navigates away.
const char *const pageHtml =
    "<!DOCTYPE html><html><head><title>Seven fields</title></head><body>"
    "<form onsubmit=\"return false\"><input id=\"user\"><input id=\"pass\" type=\"password\">"
    "<input id=\"title\"><textarea id=\"summary\"></textarea><input id=\"keywords\">"
    "<input id=\"author\"><iframe id=\"editor_ifr\" srcdoc=\"<body contenteditable='true'>"
    "</body>\"></iframe></form></body></html>";

// Where each field is and which command pastes into it.
struct Field {
    // Script that focuses the field in the page; focusField runs it again on each poll.
    const char *focus;
    // The shortcut command that pastes this field's value, called on the window's
    // FormFillCommands.
    std::function<void(FormFillCommands &)> paste;
};

// Built on first call; its size, seven, is also the number of remembered records run waits for.
const std::vector<Field> &fields()
{
    static const std::vector<Field> list = {
        {"document.getElementById('user').focus()", [](auto &c) { c.pasteLoginName(); }},
        {"document.getElementById('pass').focus()", [](auto &c) { c.pastePassword(); }},
        {"document.getElementById('title').focus()", [](auto &c) { c.pasteTitle(); }},
        {"document.getElementById('summary').focus()", [](auto &c) { c.pasteDetailClause(1); }},
        {"document.getElementById('keywords').focus()", [](auto &c) { c.pasteShortClause(1); }},
        {"document.getElementById('author').focus()", [](auto &c) { c.pasteShortClause(2); }},
        {"document.getElementById('editor_ifr').focus();"
         "document.getElementById('editor_ifr').contentDocument.body.focus()",
         [](auto &c) { c.pasteBody(); }},
    };
    return list;
}

// Prints the reason and returns false, so callers can write return fail(...).
bool fail(const char *what)
{
    std::fprintf(stderr, "fill probe: %s\n", what);
    return false;
}

// Runs the script in the page's main world for up to ten seconds; with no result it yields an
// invalid QVariant, whose toBool is false, so waits built on it keep polling.
QVariant evaluate(TWebbrowser *browser, const QString &script)
{
    return test::runJavaScriptAndWait(browser->page(), script, std::chrono::seconds(10),
                                      test::ScriptWorld::Main)
        .value_or(QVariant());
}

// True once, within ten seconds, the document has focus and the script has made the field, not the
// body, the active element.
bool focusField(TWebbrowser *browser, const char *script)
{
    // A page loaded while the view kept the keyboard learns that it has it on a focus change.
    if (!evaluate(browser, "document.hasFocus()").toBool()) {
        // Clearing the focus first makes the following setFocus a real change of focus that the
        // page hears about.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    browser->setFocus();
    // The focusing script runs on every poll, so a focus lost between polls is taken again.
    return test::waitUntil(
        [&] {
            return evaluate(browser, "document.hasFocus()").toBool() &&
                   evaluate(browser, QString(script) + "; document.activeElement !== document.body")
                       .toBool();
        },
        std::chrono::seconds(10));
}

// Reloads and waits up to 30 seconds for loadFinished, which leaves the fields of the previous
// round empty again.
bool reload(TWebbrowser *browser)
{
    // Made before the reload so a load that finishes at once is still recorded.
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    browser->reload();
    return test::waitUntil([&] { return !loaded.isEmpty(); }, std::chrono::seconds(30));
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Field count of the second page, also the count in its expected fill hint.
constexpr int fiftyFields = 50;

// Fifty labelled inputs with ids f0 to f49, e.g. id "f7" labelled "Field 7"; the records
// remembered in run use "#f7" and "Field 7" for it.
QByteArray fiftyFieldsHtml()
{
    QByteArray html = "<!DOCTYPE html><html><head><title>Fifty fields</title></head><body>"
                      "<form onsubmit=\"return false\">";
    for (int i = 0; i < fiftyFields; ++i)
        html += "<p><label for=\"f" + QByteArray::number(i) + "\">Field " + QByteArray::number(i) +
                "</label> <input id=\"f" + QByteArray::number(i) + "\"></p>";
    return html + "</form></body></html>";
}

// The median time of F4 on the page reloaded, from the command to its report.
std::optional<double> timeFills(TWebbrowser *browser, FormFillCommands &commands,
                                const QString &expectedHint)
{
    // Each round reloads so the fields start empty, gives the browser focus and times from
    // BtnFillFormClick until fillFinished, waiting up to 60 seconds.
    std::vector<double> fills;
    for (int round = 0; round < repetitions; ++round) {
        if (!reload(browser)) {
            fail("the page did not reload");
            return std::nullopt;
        }
        browser->setFocus();
        // Made before the click so an emission during the call itself is caught.
        QSignalSpy finished(&commands, &FormFillCommands::fillFinished);
        QElapsedTimer clock;
        clock.start();
        commands.BtnFillFormClick();
        if (!test::waitUntil([&] { return !finished.isEmpty(); }, std::chrono::seconds(60))) {
            fail("the fill did not end");
            return std::nullopt;
        }
        // Nanoseconds to milliseconds: 2,500,000 ns is 2.5 ms. The time is kept before the hint is
        // checked, but a wrong hint still ends the timing with no result.
        fills.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        // The first argument of the first fillFinished must equal the expected hint, e.g. "Filled
        // 7 of 7 remembered fields"; any other text is printed as the failure.
        if (finished[0][0].toString() != expectedHint) {
            fail(qPrintable(finished[0][0].toString()));
            return std::nullopt;
        }
    }
    return median(fills);
}

// Seeds a data folder with one website, its login, an article and its clauses, opens the main
// window on the local page, times the seven pastes, then the fills of seven and of fifty fields;
// false on the first failure.
bool run(const QString &workingFolder)
{
    // The window is opened on this Config folder, and every seeded file goes into it.
    std::string folder = workingFolder.toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    QString page = workingFolder + "/seven.html";
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly) || file.write(pageHtml) < 0)
        return fail("cannot write the page");
    file.close();
    QString url = QUrl::fromLocalFile(page).toString();
    {
        // The block ends the SettingsFile's life before the window is made from the same folder.
        SettingsFile settings(folder + "defualt.ini");
        settings.writeString("0", "url", url.toStdString());
        settings.writeString("0", "User", "ann.writer");
        settings.writeString("0", "JMPassword", ScrambleText("secret"));
        settings.writeString("defualt", "EditCurURL", url.toStdString());
        settings.writeString("defualt", "ArticleTitle0.txt", "A title");
        settings.writeString("software0", "ShowClause1", "alpha, beta");
        settings.writeString("software0", "ShowClause2", "Ann Writer");
        SaveListToFile({"<p><b>Bold</b> body of the article</p>"}, folder + "html0.txt");
        SaveListToFile({"A summary"}, folder + "Content0_1.txt");
        SaveListToFile({"Site"}, folder + "SDUrl.txt");
        SaveListToFile({"Article"}, folder + "articles.txt");
    }

    TFrmMain window(QString::fromStdString(folder));
    // Answered with true at once, so closing the window never waits on a person.
    window.confirmCloseAfterFailedSave = [](const QString &) { return true; };
    window.show();
    window.activateWindow();
    TWebbrowser *browser = window.browserTabs()->firstBrowser();
    // Waits up to 60 seconds for the first tab to show the seeded page fully loaded.
    if (!test::waitUntil(
            [&] {
                return browser->url() == QUrl(url) &&
                       browser->readyState() == TWebbrowser::ReadyState::Complete;
            },
            std::chrono::seconds(60)))
        return fail("the page did not load");
    // The window's paste and fill commands, found by object name.
    FormFillCommands &commands = *window.findChild<FormFillCommands *>("FormFillCommands");

    std::vector<double> pastes;
    for (int round = 0; round < repetitions; ++round) {
        if (!reload(browser))
            return fail("the page did not reload");
        // Sum of the seven timed pastes of one round; focusing between them is not counted.
        double total = 0;
        for (const Field &field : fields()) {
            if (!focusField(browser, field.focus))
                return fail("a field did not take the focus");
            QElapsedTimer clock;
            clock.start();
            field.paste(commands);
            // A paste is over once the session's paste is no longer busy, five seconds at most.
            if (!test::waitUntil([&] { return !window.session().paste().isBusy(); },
                                 std::chrono::seconds(5)))
                return fail("a paste did not land");
            total += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        pastes.push_back(total);
    }
    // Reads the remembered fields from the window's own settings.
    FormFieldStore store(window.workspace().settings());
    // records(0) must reach seven, one per paste, before the fill is timed.
    if (!test::waitUntil([&] { return store.records(0).size() == fields().size(); },
                         std::chrono::seconds(10)))
        return fail("the pastes were not remembered");

    // All seven pastes must come back in one fill for the hint to match.
    std::optional<double> fill = timeFills(browser, commands, "Filled 7 of 7 remembered fields");
    if (!fill)
        return false;
    double paste = median(pastes);
    std::printf("paste-7 %.2f ms\nfill-form-7 %.2f ms\nfill-form-7-ratio %.2f x\n", paste, *fill,
                *fill / paste);
    std::fflush(stdout);

    // Fifty fields, remembered as if pasted into once each.
    QString fifty = workingFolder + "/fifty.html";
    QFile fiftyFile(fifty);
    if (!fiftyFile.open(QIODevice::WriteOnly) || fiftyFile.write(fiftyFieldsHtml()) < 0)
        return fail("cannot write the page of fifty fields");
    fiftyFile.close();
    QUrl fiftyUrl = QUrl::fromLocalFile(fifty);
    window.session().run([&] {
        for (int i = 0; i < fiftyFields; ++i) {
            // Values rotate with i: 0 gives Title, 1 ShortClause 2, 2 LoginName, 4 ShortClause 5,
            // and 16 ShortClause 2 again since 16 % 15 is 1.
            FillValue value = i % 3 == 0   ? FillValue{FillValue::Kind::Title}
                              : i % 3 == 1 ? FillValue{FillValue::Kind::ShortClause, 1 + i % 15}
                                           : FillValue{FillValue::Kind::LoginName};
            // Each record ties the page address, the selector "#f<i>" and the label "Field <i>" to
            // its value.
            store.remember(0, {pageAddressOf(fiftyUrl), "#f" + std::to_string(i),
                               "Field " + std::to_string(i), value, std::nullopt});
        }
    });
    // Made before load so a quick loadFinished is not missed.
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    browser->load(fiftyUrl);
    if (!test::waitUntil([&] { return !loaded.isEmpty(); }, std::chrono::seconds(30)))
        return fail("the page of fifty fields did not load");
    std::optional<double> fillFifty =
        timeFills(browser, commands, "Filled 50 of 50 remembered fields");
    if (!fillFifty)
        return false;
    std::printf("fill-form-50 %.2f ms\n", *fillFifty);
    std::fflush(stdout);
    window.close();
    return true;
}

} // namespace

// Exits 0 when every figure printed, 1 on a failure inside run, and 2 without a folder, since fail
// returns false.
int main(int argc, char *argv[])
{
    setUpWebEngine();
    QApplication application(argc, argv);
    if (argc < 2)
        return fail("usage: quorvel-fill-probe <empty working folder>") ? 0 : 2;
    return run(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
