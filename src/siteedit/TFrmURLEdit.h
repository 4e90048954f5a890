#pragma once

#include "TMyURL.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace quorvel {

class DialogEscapeFilter;
class WindowFit;
class RememberedFieldsView;

// The website editor: the site name, URL, login name and password of one website. It
// exchanges them with the caller through the current website record and reports through its
// `confirmed` flag; storing them is the caller's business.
//
// Add mode shows the caption "Add URL" and empty fields; edit mode shows "Edit website" and
// the record's values.
class TFrmURLEdit : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };

    explicit TFrmURLEdit(TMyURL &currentWebsite, QWidget *parent = nullptr);

    // Shows the dialog modally, filled for the mode, and returns `confirmed`. In add mode a
    // given URL is put into the URL field as it stands. Edit mode also lists the website's
    // remembered form fields, which the caller puts into PnlRememberedFields before; what the
    // user forgot there is the caller's to apply after a confirmation.
    bool OpenWebsiteEditor(Mode mode, const QString &url = QString());

    // Shows a validation message; a modal message box unless replaced (tests answer it).
    std::function<void(const QString &text)> showMessage;

    // What the dialog puts into the application's key routing while it shows.

    void EditURLExit();
    void BtnConfirmClick();
    void BtnCloseClick();

    QScrollArea *PnlMain = nullptr;
    QLabel *LblWebsiteURL = nullptr;
    QLabel *LblWebsiteName = nullptr;
    QLabel *LblUserName = nullptr;
    QLabel *LblPassword = nullptr;
    QLabel *LblUserNameShortcut = nullptr;
    QLabel *LblPasswordShortcut = nullptr;
    QLabel *LblCanBeNull = nullptr;
    QLabel *LblCanBeNull2 = nullptr;
    QLineEdit *EditURL = nullptr;
    QLineEdit *EdtSiteName = nullptr;
    QLineEdit *EdtUserName = nullptr;
    QLineEdit *EdtPassword = nullptr;
    // What the website accepts of an article; "none" (0) sets no limit.
    QSpinBox *SpnMinWords = nullptr;
    QSpinBox *SpnMaxTitleChars = nullptr;
    QSpinBox *SpnMaxBodyChars = nullptr;
    QPushButton *BtnConfirm = nullptr;
    QPushButton *BtnClose = nullptr;
    RememberedFieldsView *PnlRememberedFields = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void buildLimits();
    void showLimits(const SubmissionLimits &limits);
    void FormCreate();
    void fitScrollBoxToBody();

    TMyURL &m_current;
    DialogEscapeFilter *m_escape = nullptr;
    WindowFit *m_fit = nullptr;
};

} // namespace quorvel
