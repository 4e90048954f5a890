#pragma once

#include "FormFieldStore.h"
#include "FormFiller.h"
#include "ShortcutCommands.h"

#include <QObject>

class QAction;
class QWidget;

namespace quorvel {

class PasteCommands;
class TFrmMain;

// The key router's commands with the form memory around them: every paste command runs as
// before and, when it went into a field of the page shown, that field is remembered for the
// selected website. "Fill form" (F4, the button beside "Add to Website list", the File menu)
// fills the remembered fields of the page shown with the current values; on a page with none,
// it fills the fields whose names tell what they want.
class FormFillCommands : public QObject, public ShortcutCommands {
    Q_OBJECT

public:
    FormFillCommands(TFrmMain &window, PasteCommands &paste);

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
    bool isFilling() const { return m_filler.isRunning(); }

    // "Fill form" with F4 shown, for the window's File menu and its button.
    QAction *fillFormAction() const { return m_fillFormAction; }

signals:
    // A paste went into a page field and that field is now remembered.
    void fieldRemembered(const quorvel::FieldRecord &record);
    // A fill ended; the hint strip shows the text.
    void fillFinished(const QString &hint);

private:
    void buildAction();
    // Runs the paste command of the value and remembers the page field it goes into.
    void pasteAndRemember(const FillValue &value);
    void remember(const FillValue &value, QWidget *target);
    void fillGuessedFields(const QVariant &candidates);
    void reportFill(const FormFiller::Outcome &outcome);

    TFrmMain &m_window;
    PasteCommands &m_paste;
    FormFiller m_filler;
    QAction *m_fillFormAction = nullptr;
    bool m_guessing = false;
};

} // namespace quorvel
