/*
 * Wraps the paste commands so that a paste into a field of the current page also records that
 * field, through an injected script, in the form field store for the selected website. "Fill form"
 * later replays those records through a FormFiller. When the page has no records, a second script
 * lists candidate fields and the guessed matches are filled instead. The filler pastes through the
 * same PasteCommands, and its finished signal drives the hint. m_guessing records which path
 * started the run, so the hint can be worded to match.
 */
#include "FormFillCommands.h"
#include "LocalText.h"

#include "BrowserTabs.h"
#include "FieldGuess.h"
#include "FieldScripts.h"
#include "InterfaceTexts.h"
#include "ObjectName.h"
#include "PasteCommands.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"
#include "Workspace.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWebEngineScript>

namespace quorvel {

namespace {

using Kind = FillValue::Kind;

bool showsAPage(const TWebbrowser *browser)
{
    // A page counts as shown only when a browser exists and its address is neither empty nor
    // about:blank.
    return browser && !browser->url().isEmpty() && browser->url() != QUrl("about:blank");
}

} // namespace

FormFillCommands::FormFillCommands(TFrmMain &window, PasteCommands &paste)
    : QObject(&window), m_window(window), m_paste(paste),
      m_filler([this](const FillValue &value, std::function<void()> landed) {
          // The filler pastes each value through the same paste command the keys use, and passes
          // on its continuation to run once the paste has landed.
          m_paste.paste(value, std::move(landed));
      })
{
    buildAction();
    connect(&m_filler, &FormFiller::finished, this, &FormFillCommands::reportFill);
}

void FormFillCommands::buildAction()
{
    m_fillFormAction = named(new QAction(texts::fillForm, this), "MnFillForm");
    m_fillFormAction->setToolTip(texts::fillFormHint);
    // Shown in the menu; the key router runs the key itself, also while a page has the focus.
    m_fillFormAction->setShortcut(QKeySequence(Qt::Key_F4));
    // The shortcut only fires when a widget holding the action has the focus, so F4 is left to the
    // key router.
    m_fillFormAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_fillFormAction, &QAction::triggered, this, &FormFillCommands::BtnFillFormClick);
}

// ---------------------------------------------------------------------------------------------
// Pasting and remembering

void FormFillCommands::pasteShortClause(int number)
{
    pasteAndRemember({Kind::ShortClause, number});
}

void FormFillCommands::pasteDetailClause(int number)
{
    pasteAndRemember({Kind::DetailClause, number});
}

void FormFillCommands::pasteLoginName()
{
    pasteAndRemember({Kind::LoginName});
}

void FormFillCommands::pastePassword()
{
    pasteAndRemember({Kind::Password});
}

void FormFillCommands::pasteSiteArticleId()
{
    pasteAndRemember({Kind::SiteArticleId});
}

void FormFillCommands::pasteTitle()
{
    pasteAndRemember({Kind::Title});
}

void FormFillCommands::pasteBody()
{
    pasteAndRemember({Kind::Body});
}

void FormFillCommands::toggleFullScreen()
{
    m_window.BtnFullScreenClick();
}

void FormFillCommands::fillForm()
{
    BtnFillFormClick();
}

void FormFillCommands::pasteAndRemember(const FillValue &value)
{
    // The page is asked which field has the focus now, as the key was pressed; the answer
    // arrives while the paste runs.
    if (QWidget *target = QApplication::focusWidget(); target && !m_filler.isRunning())
        remember(value, target);
    // Remembering is skipped while a fill runs, so the filler's own pastes are not recorded again;
    // the paste itself always runs.
    m_paste.paste(value);
}

void FormFillCommands::remember(const FillValue &value, QWidget *target)
{
    TWebbrowser *browser = m_window.currentBrowser();
    int website = m_window.workspace().websites().currentIndex();
    // Only fields inside the current browser's page are remembered, and only while a valid website
    // is selected.
    if (!showsAPage(browser) || !browser->isAncestorOf(target) || website < 0 ||
        website >= m_window.workspace().websites().count())
        return;
    // The address is taken now, before the script answers, so the record belongs to the page shown
    // when the key was pressed.
    std::string page = pageAddressOf(browser->url());
    // The guarded pointer lets the callback notice that this object was destroyed before the
    // script answered.
    QPointer<FormFillCommands> self(this);
    browser->page()->runJavaScript(
        FieldScripts::focusedField(), QWebEngineScript::ApplicationWorld,
        [self, website, page, value](const QVariant &result) {
            QVariantMap field = result.toMap();
            // An empty field id means the script found no focused field it could name, and nothing
            // is stored.
            if (!self || field.value("field").toString().isEmpty())
                return;
            FieldRecord record{page, field.value("field").toString().toStdString(),
                               field.value("label").toString().toStdString(), value};
            self->m_window.runStoreOperation([&] {
                FormFieldStore store(self->m_window.workspace().settings());
                // fieldRemembered is emitted only when the store reports that it took the record.
                if (store.remember(website, record))
                    emit self->fieldRemembered(record);
            });
        });
}

// ---------------------------------------------------------------------------------------------
// Filling

void FormFillCommands::BtnFillFormClick()
{
    // A second "Fill form" during a running fill is ignored.
    if (m_filler.isRunning())
        return;
    TWebbrowser *browser = m_window.currentBrowser();
    if (!showsAPage(browser)) {
        m_window.showHint(texts::noPageToFill);
        return;
    }
    WebsiteStore &websites = m_window.workspace().websites();
    int website = websites.currentIndex();
    std::vector<FieldRecord> records;
    // With no valid website selected, records stays empty and the guessing path runs.
    if (website >= 0 && website < websites.count())
        records = FormFieldStore(m_window.workspace().settings())
                      .recordsForPage(website, pageAddressOf(browser->url()));
    if (records.empty()) {
        // Nothing learned for this page yet: look at what its fields are called.
        QPointer<FormFillCommands> self(this);
        browser->page()->runJavaScript(FieldScripts::candidates(),
                                       QWebEngineScript::ApplicationWorld,
                                       [self](const QVariant &found) {
                                           if (self)
                                               self->fillGuessedFields(found);
                                       });
        return;
    }
    std::vector<FormFiller::Target> targets;
    for (const FieldRecord &record : records)
        targets.push_back({QString::fromStdString(record.field),
                           QString::fromStdString(record.label), record.value});
    // Cleared so that reportFill words the hint as a fill from remembered fields.
    m_guessing = false;
    m_filler.start(browser, std::move(targets));
}

void FormFillCommands::fillGuessedFields(const QVariant &candidates)
{
    std::vector<FieldCandidate> fields;
    for (const QVariant &item : candidates.toList()) {
        QVariantMap map = item.toMap();
        // Each candidate from the script is a map with field, label, hints and kind entries.
        fields.push_back({map.value("field").toString(), map.value("label").toString(),
                          map.value("hints").toString(), map.value("kind").toString()});
    }
    const CurrentArticle &article = m_window.workspace().articles().currentArticle();
    QStringList shortNames;
    QStringList detailNames;
    // The clause display names let the guesser match page fields against the current article's
    // clauses.
    for (const ShortClause &clause : article.shortClauses)
        shortNames << fromBytes(clause.displayName);
    for (const DetailClause &clause : article.detailClauses)
        detailNames << fromBytes(clause.displayName);

    std::vector<FormFiller::Target> targets;
    for (const GuessedField &guess : guessFields(fields, shortNames, detailNames))
        targets.push_back({guess.field.field, guess.field.label, guess.value});
    // The browser is fetched again because the current tab may have changed while the script ran.
    TWebbrowser *browser = m_window.currentBrowser();
    if (targets.empty() || !showsAPage(browser)) {
        m_window.showHint(texts::nothingToFill);
        emit fillFinished(texts::nothingToFill);
        return;
    }
    m_guessing = true;
    m_filler.start(browser, std::move(targets));
}

void FormFillCommands::reportFill(const FormFiller::Outcome &outcome)
{
    QString hint;
    if (m_guessing) {
        // For example, filled ["title", "body"] gives the count 2 and the list "title, body".
        hint = QString(texts::firstFill).arg(outcome.filled.size()).arg(outcome.filled.join(", "));
    } else {
        // For example, 3 of 5 records filled gives 3 and 5, and the names of the fields not found
        // are appended.
        hint = QString(texts::filledRemembered).arg(outcome.filled.size()).arg(outcome.total);
        if (!outcome.notFound.isEmpty())
            hint += QString(texts::notFound).arg(outcome.notFound.join(", "));
    }
    m_window.showHint(hint);
    // Listeners receive the same text the hint strip shows.
    emit fillFinished(hint);
}

} // namespace quorvel
