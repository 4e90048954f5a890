#pragma once

#include "FieldGuess.h"
#include "FormFieldStore.h"
#include "FormFiller.h"
#include "ShortcutCommands.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace quorvel {

class BrowserPage;
class Session;

// The key router's commands with the form memory around them: every paste command runs as
// before and, when it went into a field of the page shown, that field is remembered for the
// selected website; so are the options, radio buttons, check boxes and files the user picks in
// a watched page. "Fill form" (F4, the button beside "Add to Website list", the File menu)
// fills the page shown at once, without the clipboard: its remembered fields, else the same
// form taught on another website, else the fields whose names tell what they want.
class FormFillCommands : public QObject, public ShortcutCommands {
    Q_OBJECT

public:
    // The browser view in front, or none.
    using CurrentView = std::function<QWebEngineView *()>;

    FormFillCommands(Session &session, CurrentView currentView, QObject *parent = nullptr);

    // Learns from the page what the user picks in it, in every frame it loads from now on.
    void watchPage(BrowserPage *page);

    void pasteShortClause(int number) override;
    void pasteDetailClause(int number) override;
    void pasteLoginName() override;
    void pastePassword() override;
    void pasteSiteArticleId() override;
    void pasteTitle() override;
    void pasteBody() override;
    void toggleFullScreen() override;
    void fillForm() override;

    void BtnFillFormClick();
    bool isFilling() const { return m_filler.isRunning() || m_surveying; }

    // "Fill form" with F4 shown, for the window's File menu and its button.
    QAction *fillFormAction() const { return m_fillFormAction; }

signals:
    // A paste or a choice went into a page field and that field is now remembered.
    void fieldRemembered(const quorvel::FieldRecord &record);
    // A fill ended; the text says how (also sent as a hint).
    void fillFinished(const QString &hint);
    // A line for the hint strip.
    void hint(const QString &message);
    // The article's body went into the page at this address, and the submission log notes it
    // as for a body pasted with Ctrl+F2.
    void bodyFilled(const QString &pageAddress);
    // F11 or Esc: full screen on or off.
    void fullScreenToggleRequested();

private:
    struct Plan {
        std::vector<FormFiller::Target> targets;
        std::vector<std::optional<FillValue>> values; // per target; none for a choice
        QString source;                               // the website the form came from, if not ours
        bool guessed = false;
        QStringList notes; // files unreadable, values not available
    };

    void buildAction();
    // Runs the paste command of the value and remembers the page field it goes into.
    void pasteAndRemember(const FillValue &value);
    void remember(const FillValue &value, QWidget *target);
    void rememberRecord(FieldRecord record);
    void notePageMessage(QWebEnginePage *page, const QString &message);
    // The current article's clause whose text the page showed for a picked option, if any.
    std::optional<FillValue> clauseShowing(const QString &text) const;
    int selectedWebsite() const;
    void planFill(const QVariant &survey);
    // Adds what goes into the field; false (with a note when the user must know) when nothing
    // can go in.
    bool addTarget(Plan &plan, const QString &field, const QString &label,
                   const std::optional<FillValue> &value, const std::optional<FieldChoice> &choice);
    void reportFill(const FormFiller::Outcome &outcome);
    void finishWith(const QString &text);

    Session &m_session;
    CurrentView m_currentView;
    FormFiller m_filler;
    QAction *m_fillFormAction = nullptr;
    bool m_surveying = false;
    Plan m_plan;
    QPointer<QWebEngineView> m_fillingView;
    // The files last chosen in each watched page, for the choice its page reports next.
    QHash<QWebEnginePage *, QStringList> m_chosenFiles;
};

} // namespace quorvel
