// The website editor for real, driven with keys and clicks while it shows modally.
#include "TFrmURLEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quorvel;

namespace {

// Opens the editor and runs the steps while it shows. Whatever the steps leave open is
// cancelled, so a failed step never leaves the test waiting on the modal dialog.
bool openAndDrive(TFrmURLEdit &editor, TFrmURLEdit::Mode mode, const std::function<void()> &steps,
                  const QString &url = QString())
{
    // The zero-delay timer is queued before OpenWebsiteEditor blocks, so its lambda runs from
    // inside the dialog's modal event loop. Capturing by reference is fine because openAndDrive
    // does not return until that loop has ended.
    QTimer::singleShot(0, &editor, [&] {
        if (QTest::qWaitForWindowActive(&editor))
            steps();
        else
            QTest::qFail("the editor did not become active", __FILE__, __LINE__);
        // Steps that confirm or cancel have already hidden the dialog. If a step failed or left
        // the dialog open, rejecting it ends the modal loop, so the call below returns unconfirmed
        // instead of waiting.
        if (editor.isVisible())
            editor.reject();
    });
    return editor.OpenWebsiteEditor(mode, url);
}

} // namespace

// Each private slot is a Qt Test function. init and cleanup surround every one of them, so each
// test gets a new editor and a blank record.
class WebsiteEditorTest : public QObject {
    Q_OBJECT

private slots:
    // The record and the captured messages are reset before the editor is built. This keeps edits,
    // confirmations and messages from one test out of the next.
    void init()
    {
        m_site = TMyURL{};
        m_messages.clear();
        // The editor works on m_site. Tests assign m_site after this line and still see those
        // values when opening in Edit mode, and they read the results back from m_site after
        // confirming.
        m_editor = std::make_unique<TFrmURLEdit>(m_site);
        // The hook records message texts in order, so tests can check which messages appeared and
        // how many.
        m_editor->showMessage = [this](const QString &text) { m_messages << text; };
    }
    // Destroying the editor here gives the next test's init a fresh one.
    void cleanup() { m_editor.reset(); }

    void controlsAreLaidOutAsTheUserExpects();
    void enterWithoutSiteNameAsksOnceThenConfirmsTheDerivedName();
    void emptyUrlIsRefused();
    void addModeAfterEditModeStartsEmpty();
    void escapeNeverConfirms_data();
    void escapeNeverConfirms();
    void cancelLeavesTheRecordAlone();
    void pasteShortcutsDoNothingToTheFields();
    void draggingTheBackgroundMovesTheWindow();

private:
    // The record the editor shows and writes back. It is brace-initialised in the order siteName,
    // url, loginName, password, confirmed.
    TMyURL m_site;
    QStringList m_messages;
    std::unique_ptr<TFrmURLEdit> m_editor;
};

void WebsiteEditorTest::controlsAreLaidOutAsTheUserExpects()
{
    TFrmURLEdit &e = *m_editor;
    QCOMPARE(e.windowTitle(), QString("Web site editor"));
    QCOMPARE(e.LblWebsiteURL->text(), QString("Website URL"));
    QCOMPARE(e.LblWebsiteName->text(), QString("Site Name"));
    QCOMPARE(e.LblUserName->text(), QString("Login Name(Ctrl+U)"));
    QCOMPARE(e.LblPassword->text(), QString("Password(Ctrl+W)"));
    QCOMPARE(e.LblUserNameShortcut->text(), QString("(Ctrl+U)"));
    QCOMPARE(e.LblPasswordShortcut->text(), QString("(Ctrl+W)"));
    // A style-sheet colour reaches the palette only once the widget is polished, so ensurePolished
    // comes before reading WindowText.
    for (QLabel *hint : {e.LblCanBeNull, e.LblCanBeNull2}) {
        QCOMPARE(hint->text(), QString("can be empty"));
        hint->ensurePolished();
        QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    QCOMPARE(e.BtnConfirm->text(), QString("&Confirm"));
    QCOMPARE(e.BtnClose->text(), QString("Ca&ncel"));
    QCOMPARE(e.EdtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(e.EdtSiteName->font().family(), QString("SimSun"));
    QCOMPARE(e.LblWebsiteURL->font().family(), QString("SimSun"));
    // The fields and labels use SimSun, but the Confirm button must not.
    QVERIFY(e.BtnConfirm->font().family() != QString("SimSun"));

    // The optional limits of what the website accepts come after the login.
    QList<QWidget *> order{e.EditURL,         e.EdtSiteName, e.EdtUserName,
                           e.EdtPassword,     e.SpnMinWords, e.SpnMaxTitleChars,
                           e.SpnMaxBodyChars, e.BtnConfirm,  e.BtnClose};
    // This walks the focus chain from each listed widget and expects the next listed one. Widgets
    // that take no focus are skipped, and so are the widget's own children, such as the line edit
    // inside a spin box.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *next = order[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || order[i]->isAncestorOf(next))
            next = next->nextInFocusChain();
        QCOMPARE(next, order[i + 1]);
    }
}

// Pressing Return in the URL field with no site name shows one message, fills the derived name and
// moves focus to it. A second Return then confirms. Login and password are stored trimmed.
void WebsiteEditorTest::enterWithoutSiteNameAsksOnceThenConfirmsTheDerivedName()
{
    TFrmURLEdit &e = *m_editor;
    bool confirmed = openAndDrive(e, TFrmURLEdit::Mode::Add, [&] {
        // The QTRY_ form waits, because focus can settle only after the window becomes active.
        QTRY_COMPARE(e.focusWidget(), e.EditURL); // first opening
        e.EdtUserName->setText("  me ");
        e.EdtPassword->setText(" secret\t");
        QTest::keyClicks(e.EditURL, "  HTTPS://WWW.Articles.Example/  ");
        QTest::keyClick(e.EditURL, Qt::Key_Return);
        QCOMPARE(m_messages, QStringList{"Please enter a site name"});
        QVERIFY(e.isVisible());
        QTRY_COMPARE(e.focusWidget(), e.EdtSiteName);
        QCOMPARE(e.EdtSiteName->text(), QString("Articles.Example"));
        QTest::keyClick(e.EdtSiteName, Qt::Key_Return);
        QVERIFY(!e.isVisible());
    });
    QVERIFY(confirmed);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_site.siteName, std::string("Articles.Example"));
    // Only the surrounding spaces go; the scheme, the www and the slash remain in the stored URL.
    QCOMPARE(m_site.url, std::string("HTTPS://WWW.Articles.Example/")); // trimmed, nothing added
    QCOMPARE(m_site.loginName, std::string("me"));
    QCOMPARE(m_site.password, std::string("secret"));
    QVERIFY(m_site.confirmed);
}

// A URL of only spaces counts as empty. Enter in the site-name field refuses, keeps the dialog
// open and sends focus to the URL field.
void WebsiteEditorTest::emptyUrlIsRefused()
{
    TFrmURLEdit &e = *m_editor;
    bool confirmed = openAndDrive(e, TFrmURLEdit::Mode::Add, [&] {
        e.EdtSiteName->setFocus();
        QTest::keyClicks(e.EdtSiteName, "My site");
        e.EditURL->setText("   ");
        QTest::keyClick(e.EdtSiteName, Qt::Key_Enter);
        QCOMPARE(m_messages, QStringList{"Please enter a URL"});
        QVERIFY(e.isVisible());
        QTRY_COMPARE(e.focusWidget(), e.EditURL);
        QCOMPARE(e.EdtSiteName->text(), QString("My site")); // a typed name stays
    });
    // The helper rejects the still-open dialog, so the call reports no confirmation and the record
    // keeps its empty name.
    QVERIFY(!confirmed);
    QVERIFY(m_site.siteName.empty());
}

// One editor is reused for three openings. This checks that Add mode clears what an earlier Edit
// opening put into the fields.
void WebsiteEditorTest::addModeAfterEditModeStartsEmpty()
{
    TFrmURLEdit &e = *m_editor;
    m_site = {"Stored", "http://stored.example/", "login", "pw", false};
    bool confirmed = openAndDrive(e, TFrmURLEdit::Mode::Edit, [&] {
        QCOMPARE(e.windowTitle(), QString("Edit website"));
        QCOMPARE(e.EdtSiteName->text(), QString("Stored"));
        QCOMPARE(e.EditURL->text(), QString("http://stored.example/"));
        QCOMPARE(e.EdtUserName->text(), QString("login"));
        QCOMPARE(e.EdtPassword->text(), QString("pw"));
        e.EdtSiteName->setText("Renamed");
        QTest::mouseClick(e.BtnConfirm, Qt::LeftButton);
    });
    QVERIFY(confirmed);
    QCOMPARE(m_site.siteName, std::string("Renamed"));

    // A URL passed to Add mode fills the URL field untrimmed, while the other fields start empty.
    confirmed = openAndDrive(
        e, TFrmURLEdit::Mode::Add,
        [&] {
            QCOMPARE(e.windowTitle(), QString("Add URL"));
            QCOMPARE(e.EditURL->text(), QString(" http://page.example/x ")); // as given
            for (QLineEdit *edit : {e.EdtSiteName, e.EdtUserName, e.EdtPassword})
                QVERIFY(edit->text().isEmpty());
        },
        " http://page.example/x ");
    QVERIFY(!confirmed);

    // Without a URL argument all four fields start empty, even after the two openings above.
    confirmed = openAndDrive(e, TFrmURLEdit::Mode::Add, [&] {
        for (QLineEdit *edit : {e.EditURL, e.EdtSiteName, e.EdtUserName, e.EdtPassword})
            QVERIFY(edit->text().isEmpty());
    });
    QVERIFY(!confirmed);
}

// The row names double as object names: findChild looks the widgets up by these names.
void WebsiteEditorTest::escapeNeverConfirms_data()
{
    QTest::addColumn<QString>("focused");
    for (const char *name : {"EditURL", "EdtPassword", "BtnClose"})
        QTest::newRow(name) << QString(name);
}

void WebsiteEditorTest::escapeNeverConfirms()
{
    QFETCH(QString, focused);
    TFrmURLEdit &e = *m_editor;
    m_site = {"Stored", "http://stored.example/", "", "", false};
    // Confirming with Return first means the Escape opening below follows a confirmed one. That
    // opening must still leave m_site.confirmed false.
    QVERIFY(openAndDrive(e, TFrmURLEdit::Mode::Edit,
                         [&] { QTest::keyClick(e.EditURL, Qt::Key_Return); }));

    // Visibility is read inside the steps. Afterwards the helper's own reject would hide the
    // dialog anyway, so a later check could not tell an Escape close from a cleanup.
    bool closedByEscape = false;
    bool confirmed = openAndDrive(e, TFrmURLEdit::Mode::Edit, [&] {
        QWidget *target = e.findChild<QWidget *>(focused);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        closedByEscape = !e.isVisible();
    });
    QVERIFY(closedByEscape);
    QVERIFY(!confirmed);
    QVERIFY(!m_site.confirmed);
}

// Values typed into the fields reach the record only on confirm; Cancel leaves the stored name and
// URL as they were.
void WebsiteEditorTest::cancelLeavesTheRecordAlone()
{
    TFrmURLEdit &e = *m_editor;
    m_site = {"Stored", "http://stored.example/", "login", "pw", false};
    bool confirmed = openAndDrive(e, TFrmURLEdit::Mode::Edit, [&] {
        e.EdtSiteName->setText("Changed");
        e.EditURL->setText("http://changed.example/");
        QTest::mouseClick(e.BtnClose, Qt::LeftButton);
        QVERIFY(!e.isVisible());
    });
    QVERIFY(!confirmed);
    QCOMPARE(m_site.siteName, std::string("Stored"));
    QCOMPARE(m_site.url, std::string("http://stored.example/"));
}

// Ctrl+U and Ctrl+W are the dialog's own shortcuts shown in the labels; the other keys are
// line-edit editing bindings. The helper cancels at the end, so the return value is not needed.
void WebsiteEditorTest::pasteShortcutsDoNothingToTheFields()
{
    TFrmURLEdit &e = *m_editor;
    m_site = {"Stored", "http://stored.example/path", "login", "pw", false};
    openAndDrive(e, TFrmURLEdit::Mode::Edit, [&] {
        e.EditURL->setFocus();
        e.EditURL->setCursorPosition(7);
        // Ctrl+U would delete the line, Ctrl+K the rest of it, Ctrl+E move to its end.
        for (Qt::Key key : {Qt::Key_U, Qt::Key_W, Qt::Key_K, Qt::Key_E, Qt::Key_D, Qt::Key_H})
            QTest::keyClick(e.EditURL, key, Qt::ControlModifier);
        QCOMPARE(e.EditURL->text(), QString("http://stored.example/path"));
        QCOMPARE(e.EditURL->cursorPosition(), 7);
        // Other keys keep their bindings: Ctrl+A still selects all.
        QTest::keyClick(e.EditURL, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(e.EditURL->selectedText(), QString("http://stored.example/path"));
    });
}

// This test drags the window by its background. The dialog is shown without a modal loop, so the
// mouse events can be sent directly.
void WebsiteEditorTest::draggingTheBackgroundMovesTheWindow()
{
    TFrmURLEdit &e = *m_editor;
    e.move(100, 100);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QWidget *body = e.PnlMain->widget();
    QPoint start = e.pos();
    // Pressing at (4,4) and releasing at (54,34) is a drag of (50,30), so the window must end up
    // 50 right and 30 down from where it started.
    QTest::mousePress(body, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(body, QPoint(54, 34));
    QTest::mouseRelease(body, Qt::LeftButton, {}, QPoint(54, 34));
    // QTRY_COMPARE allows for the window system applying the move after the release.
    QTRY_COMPARE(e.pos(), start + QPoint(50, 30));
    e.hide();
}

QTEST_MAIN(WebsiteEditorTest)
#include "WebsiteEditorTest.moc"
