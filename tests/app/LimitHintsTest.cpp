// The limits a website sets for an article, kept in its editor and shown in the main window's
// hint strip before the user pastes.
#include "ArticleCounter.h"
#include "ContentEditor.h"
#include "EngineSetup.h"
#include "ListCommands.h"
#include "MainWindowFixture.h"
#include "SettingsFile.h"
#include "TFrmMain.h"
#include "TFrmURLEdit.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorvel;

// Both tests share one window opened on the data folder; the first begins with website 0, Strict,
// selected, and the second switches to website 1, Open, itself.
class LimitHintsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void breachesShowBeforePastingAndGoWhenFixed();
    void limitsAreEditedInTheWebsiteEditor();

private:
    void clickWebsite(int row);
    QString hint() const { return test::widgets(*m_window).hint->text(); }

    QTemporaryDir m_dir;
    std::string m_folder;
    test::OpenWindow m_window;
};

void LimitHintsTest::initTestCase()
{
    m_folder = m_dir.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(m_folder));
    // Only website 0 has limits: at least 300 body words and at most 10 title characters; website
    // 1 has none.
    SettingsFile settings(m_folder + "defualt.ini");
    settings.writeString("0", "url", "about:blank");
    settings.writeInteger("0", "MinWords", 300);
    settings.writeInteger("0", "MaxTitleChars", 10);
    settings.writeString("1", "url", "about:blank");
    settings.writeString("defualt", "EditCurURL", "about:blank");
    // The stored title has 23 characters, over Strict's 10.
    settings.writeString("defualt", "ArticleTitle0.txt", "A title of 23 character");
    // The body reads "Short body" without its tags: 2 words and 10 characters, the numbers the
    // expected hints quote.
    SaveListToFile({"<p>Short <i>body</i></p>"}, m_folder + "html0.txt");
    SaveListToFile({"Strict", "Open"}, m_folder + "SDUrl.txt");
    SaveListToFile({"Article"}, m_folder + "articles.txt");

    m_window.open(QString::fromStdString(m_folder));
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void LimitHintsTest::cleanupTestCase()
{
    // The window is closed first, then the fixture.
    m_window->close();
    m_window.close();
}

// A real press and release at the centre of the row, with 80 ms before the release, so the list's
// selection change goes through its mouse handling.
void LimitHintsTest::clickWebsite(int row)
{
    QListView *list = test::widgets(*m_window).websiteList;
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at, 80);
}

void LimitHintsTest::breachesShowBeforePastingAndGoWhenFixed()
{
    // The first hint may only come after start-up and the first page load, hence the 30 s wait.
    QTRY_COMPARE_WITH_TIMEOUT(hint(),
                              QStringLiteral("This article does not fit Strict: body 2 words, at "
                                             "least 300; title 23 characters, at most 10"),
                              30000);

    // A website without limits: nothing to say.
    clickWebsite(1);
    // Switching to a website without limits must clear the hint.
    QTRY_COMPARE(hint(), QString());
    clickWebsite(0);
    QTRY_VERIFY(hint().startsWith(QStringLiteral("This article does not fit Strict")));

    // The title typed short again: only the body is left to mend.
    QLineEdit *title = m_window->contentEditor()->titleField();
    title->setFocus(Qt::OtherFocusReason);
    // Selecting all before typing replaces the title; "Short" has 5 characters, within 10, so the
    // title part leaves the hint at once, without waiting.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Short"));
    QCOMPARE(hint(),
             QStringLiteral("This article does not fit Strict: body 2 words, at least 300"));

    // Another message in the strip is not taken away by a change of the counts.
    m_window->showHint(QStringLiteral("Something else"));
    // Website 1 has no limits, so a hint about counts would be cleared; a hint of another kind has
    // to stay.
    clickWebsite(1);
    QTRY_COMPARE(m_window->workspace().websites().currentIndex(), 1);
    QCOMPARE(hint(), QStringLiteral("Something else"));
}

void LimitHintsTest::limitsAreEditedInTheWebsiteEditor()
{
    clickWebsite(1);
    QTRY_COMPARE(m_window->workspace().websites().currentIndex(), 1);
    // The strip is cleared so the hint checked at the end must have come from the new limits.
    test::widgets(*m_window).hint->clear();

    TFrmURLEdit *editor = m_window->listCommands().websiteEditor();
    bool driven = false;
    // The timer fires once the modal editor runs its own event loop, inside BtnUpdateURLClick
    // below; driven shows afterwards that the steps ran.
    QTimer::singleShot(0, editor, [&] {
        QTRY_VERIFY(editor->isVisible());
        // With no limit stored, the spin box shows "none".
        QCOMPARE(editor->SpnMinWords->text(), QStringLiteral("none"));
        editor->SpnMinWords->setFocus();
        editor->SpnMinWords->selectAll();
        QTest::keyClicks(editor->SpnMinWords, QStringLiteral("50"));
        editor->SpnMaxBodyChars->setFocus();
        editor->SpnMaxBodyChars->selectAll();
        QTest::keyClicks(editor->SpnMaxBodyChars, QStringLiteral("5"));
        // Return confirms the dialog, so BtnUpdateURLClick returns and saves.
        QTest::keyClick(editor->SpnMaxBodyChars, Qt::Key_Return);
        driven = true;
    });
    m_window->listCommands().BtnUpdateURLClick();
    QVERIFY(driven);

    SettingsFile stored(m_folder + "defualt.ini");
    QCOMPARE(stored.readInteger("1", "MinWords", 0), 50);
    QCOMPARE(stored.readInteger("1", "MaxBodyChars", 0), 5);
    // A limit left unset is not written at all.
    QVERIFY(!stored.hasKey("1", "MaxTitleChars"));
    // 2 words is under the new 50, and the 10 characters of "Short body" are over the new 5.
    QTRY_COMPARE(hint(),
                 QStringLiteral("This article does not fit Open: body 2 words, at least 50; "
                                "body 10 characters, at most 5"));
}

int main(int argc, char **argv)
{
    setUpWebEngine();
    QApplication app(argc, argv);
    LimitHintsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LimitHintsTest.moc"
