/*
 * A modal dialog that adds or edits one website record, which the caller owns and passes by
 * reference. The constructor builds the controls, then applies the font and captions, then sizes
 * the scroll box, in that order because each step uses what the one before made. OpenWebsiteEditor
 * fills the fields for the mode and runs the dialog. Confirm checks the site name and the URL,
 * then writes the trimmed fields and the limits into the record and marks it confirmed; Cancel,
 * Escape or an exception leave it unconfirmed. The dialog's own event filter refits the scroll
 * box, suggests a site name when the URL field is left, and turns Enter into Confirm.
 */
#include "TFrmURLEdit.h"
#include "LocalText.h"

#include "ApplicationTitle.h"
#include "BackgroundDrag.h"
#include "DialogEscapeFilter.h"
#include "InterfaceTexts.h"
#include "ObjectName.h"
#include "PasswordMask.h"
#include "RememberedFieldsView.h"
#include "ShortcutCaption.h"
#include "SiteName.h"
#include "WindowFit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Red comes from the palette's WindowText role; these labels carry the shortcut hints and the "can
// be empty" notes.
QLabel *redLabel(const QString &text, const char *name)
{
    auto *label = named(new QLabel(text), name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

void paintBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill a child widget does not paint its Window colour, so the colour would not
    // show.
    widget->setAutoFillBackground(true);
}

} // namespace

TFrmURLEdit::TFrmURLEdit(TMyURL &currentWebsite, QWidget *parent)
    : QDialog(parent), m_current(currentWebsite)
{
    setObjectName("TFrmURLEdit");
    // Validation messages go through this callable, which shows them in an information box over
    // the dialog.
    showMessage = [this](const QString &text) {
        QMessageBox::information(this, applicationTitle(), text);
    };
    buildControls();
    FormCreate();
    fitScrollBoxToBody();
}

void TFrmURLEdit::fitScrollBoxToBody()
{
    // The scroll box shows the whole body; it scrolls only on a screen too small for it.
    // The dialog opens as large as the body would like, which a scroll box does not ask for.
    QWidget *body = PnlMain->widget();
    PnlMain->setMinimumSize(body->minimumSizeHint());
    const QMargins margins = layout()->contentsMargins();
    // The dialog's layout adds 2 pixels on each side, so a body that would like 500×400 asks for a
    // dialog of 504×404.
    m_fit->setPreferredSize(body->sizeHint().grownBy(margins));
}

void TFrmURLEdit::buildControls()
{
    // The body lies on a light-grey ground that shows as a thin frame around it.
    paintBackground(this, QColor(0xD3, 0xD3, 0xD3));
    auto *outer = new QVBoxLayout(this);
    // These 2-pixel margins are where the grey shows as a frame.
    outer->setContentsMargins(2, 2, 2, 2);
    PnlMain = named(new QScrollArea, "PnlMain");
    PnlMain->setFrameShape(QFrame::NoFrame);
    // Tab goes from field to field, and the box scrolls to each; the box is no stop of its own.
    PnlMain->setFocusPolicy(Qt::NoFocus);
    // The body stretches to fill the box when the dialog is larger than it needs.
    PnlMain->setWidgetResizable(true);
    outer->addWidget(PnlMain);

    auto *body = named(new QWidget, "PnlMainBody");
    paintBackground(body, QColor(0xF5, 0xFA, 0xFE));
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(8);

    LblWebsiteURL = named(new QLabel, "LblWebsiteURL");
    EditURL = named(new QLineEdit, "EditURL");
    LblWebsiteName = named(new QLabel, "LblWebsiteName");
    EdtSiteName = named(new QLineEdit, "EdtSiteName");
    LblUserName = named(new ShortcutLabel, "LblUserName");
    LblUserNameShortcut = redLabel("(Ctrl+U)", "LblUserNameShortcut");
    EdtUserName = named(new QLineEdit, "EdtUserName");
    LblCanBeNull = redLabel(texts::canBeEmpty, "LblCanBeNull");
    LblPassword = named(new ShortcutLabel, "LblPassword");
    LblPasswordShortcut = redLabel("(Ctrl+W)", "LblPasswordShortcut");
    EdtPassword = named(new QLineEdit, "EdtPassword");
    EdtPassword->setEchoMode(QLineEdit::Password);
    maskWithAsterisks(EdtPassword);
    LblCanBeNull2 = redLabel(texts::canBeEmpty, "LblCanBeNull2");
    for (QLineEdit *edit : {EditURL, EdtSiteName, EdtUserName, EdtPassword})
        edit->setMinimumWidth(320);
    LblWebsiteURL->setBuddy(EditURL);
    LblWebsiteName->setBuddy(EdtSiteName);
    LblUserName->setBuddy(EdtUserName);
    LblPassword->setBuddy(EdtPassword);

    // A layout rather than a box of its own: the label stays beside its field, which a screen
    // reader then announces by it.
    auto labelWithHint = [](QLabel *label, QLabel *hint) {
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(label);
        column->addWidget(hint);
        return column;
    };
    grid->addWidget(LblWebsiteURL, 0, 0, Qt::AlignRight);
    // URL and site name span columns 1 and 2; user name and password keep to column 1, leaving
    // column 2 for the "can be empty" notes.
    grid->addWidget(EditURL, 0, 1, 1, 2);
    grid->addWidget(LblWebsiteName, 1, 0, Qt::AlignRight);
    grid->addWidget(EdtSiteName, 1, 1, 1, 2);
    grid->addLayout(labelWithHint(LblUserName, LblUserNameShortcut), 2, 0, Qt::AlignRight);
    grid->addWidget(EdtUserName, 2, 1);
    grid->addWidget(LblCanBeNull, 2, 2);
    grid->addLayout(labelWithHint(LblPassword, LblPasswordShortcut), 3, 0, Qt::AlignRight);
    grid->addWidget(EdtPassword, 3, 1);
    grid->addWidget(LblCanBeNull2, 3, 2);
    // What the website accepts of an article, one limit a row.
    buildLimits();
    // The captions are only marked for translation here; tr() at the label translates them when it
    // runs.
    const std::pair<const char *, QSpinBox *> limits[] = {
        {QT_TR_NOOP("Fewest words"), SpnMinWords},
        {QT_TR_NOOP("Most title characters"), SpnMaxTitleChars},
        {QT_TR_NOOP("Most body characters"), SpnMaxBodyChars}};
    // The limits take rows 4 to 6, so limitRow ends at 7, where the remembered fields go, with the
    // buttons on row 8.
    int limitRow = 4;
    for (const auto &[caption, box] : limits) {
        auto *label = new QLabel(tr(caption));
        label->setBuddy(box);
        grid->addWidget(label, limitRow, 0, Qt::AlignRight);
        grid->addWidget(box, limitRow++, 1, Qt::AlignLeft);
    }

    BtnConfirm = named(new QPushButton(tr("&Confirm")), "BtnConfirm");
    BtnClose = named(new QPushButton(tr("Ca&ncel")), "BtnClose");
    // Enter is the fields' own business; the buttons must not take it as well.
    for (QPushButton *button : {BtnConfirm, BtnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    PnlRememberedFields = new RememberedFieldsView;
    grid->addWidget(PnlRememberedFields, limitRow, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnConfirm);
    buttons->addWidget(BtnClose);
    grid->addLayout(buttons, limitRow + 1, 0, 1, 3);
    PnlMain->setWidget(body);
    // The body's LayoutRequest events reach eventFilter, which refits the scroll box whenever the
    // body's size hints change.
    body->installEventFilter(this);
    // m_fit must exist before the constructor calls fitScrollBoxToBody, which uses it.
    m_fit = WindowFit::install(this);

    setTabOrder(EditURL, EdtSiteName);
    setTabOrder(EdtSiteName, EdtUserName);
    setTabOrder(EdtUserName, EdtPassword);
    setTabOrder(EdtPassword, SpnMinWords);
    setTabOrder(SpnMinWords, SpnMaxTitleChars);
    setTabOrder(SpnMaxTitleChars, SpnMaxBodyChars);
    setTabOrder(SpnMaxBodyChars, BtnConfirm);
    setTabOrder(BtnConfirm, BtnClose);
    setTabOrder(BtnClose, PnlRememberedFields->LvRememberedFields);
    setTabOrder(PnlRememberedFields->LvRememberedFields, PnlRememberedFields->BtnForgetField);
    EditURL->setFocus();

    connect(BtnConfirm, &QPushButton::clicked, this, &TFrmURLEdit::BtnConfirmClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFrmURLEdit::BtnCloseClick);
    // These fields send Enter to Confirm through eventFilter; the URL field also suggests a site
    // name when it loses focus.
    for (QWidget *field :
         std::initializer_list<QWidget *>{EditURL, EdtSiteName, EdtUserName, EdtPassword,
                                          SpnMinWords, SpnMaxTitleChars, SpnMaxBodyChars})
        field->installEventFilter(this);

    auto *drag = new BackgroundDrag(this);
    // Both the grey frame of the dialog and the body's light ground become handles for moving the
    // window.
    drag->addHandle(this);
    drag->addHandle(body);
}

void TFrmURLEdit::buildLimits()
{
    auto limitBox = [](const char *name, const QString &hint) {
        auto *box = named(new QSpinBox, name);
        // The minimum, 0, is shown as "none" rather than as a number.
        box->setRange(0, 1000000);
        box->setSpecialValueText(tr("none"));
        box->setToolTip(hint);
        box->setMinimumWidth(110);
        return box;
    };
    SpnMinWords = limitBox("SpnMinWords", tr("The fewest words the website accepts in a body"));
    SpnMaxTitleChars =
        limitBox("SpnMaxTitleChars", tr("The most characters the website accepts in a title"));
    SpnMaxBodyChars =
        limitBox("SpnMaxBodyChars", tr("The most characters the website accepts in a body"));
}

void TFrmURLEdit::showLimits(const SubmissionLimits &limits)
{
    // QSpinBox clamps values outside 0 to 1000000 into that range.
    SpnMinWords->setValue(limits.minimumWords);
    SpnMaxTitleChars->setValue(limits.maximumTitleCharacters);
    SpnMaxBodyChars->setValue(limits.maximumBodyCharacters);
}

void TFrmURLEdit::FormCreate()
{
    try {
        // SimSun, so that Chinese site names show in the face they were typed in; the buttons
        // keep the face of every other button of the program.
        QFont ownButtonFont = BtnConfirm->font();
        // With every property marked as set, the buttons' font is kept whole and does not take the
        // family the dialog gets next.
        ownButtonFont.setResolveMask(QFont::AllPropertiesResolved);
        QFont face = font();
        // Two family names are given; the first one the system has is used.
        face.setFamilies({"SimSun", QString::fromUtf8("宋体")});
        setFont(face);
        BtnConfirm->setFont(ownButtonFont);
        BtnClose->setFont(ownButtonFont);

        m_escape = new DialogEscapeFilter(this);
        m_escape->setPasteShortcutsInert(true); // its labels show Ctrl+U and Ctrl+W
        setWindowTitle(texts::websiteEditor);
        LblWebsiteURL->setText(texts::websiteUrl);
        LblWebsiteName->setText(texts::siteName);
        LblUserName->setText(texts::loginNameLabel);
        LblPassword->setText(texts::passwordLabel);
    } catch (...) {
        // The dialog still works with the fonts and captions it has.
    }
}

bool TFrmURLEdit::OpenWebsiteEditor(Mode mode, const QString &url)
{
    // Reset first, so a confirmation from an earlier run does not survive a cancelled or failed
    // one.
    m_current.confirmed = false;
    try {
        if (mode == Mode::Edit) {
            setWindowTitle(texts::editWebsite);
            EdtSiteName->setText(fromBytes(m_current.siteName));
            EditURL->setText(fromBytes(m_current.url));
            EdtUserName->setText(fromBytes(m_current.loginName));
            EdtPassword->setText(fromBytes(m_current.password));
            PnlRememberedFields->show();
            showLimits(m_current.limits);
        } else {
            // In Add mode the remembered-fields list is emptied and hidden.
            PnlRememberedFields->setRecords({});
            PnlRememberedFields->hide();
            setWindowTitle(texts::addUrl);
            for (QLineEdit *edit : {EditURL, EdtSiteName, EdtUserName, EdtPassword})
                edit->clear();
            showLimits(SubmissionLimits{});
            // A URL passed in prefills the field; the site name is suggested only once the URL
            // field loses focus.
            if (!url.isNull())
                EditURL->setText(url);
        }
        // exec blocks until accept or reject; only BtnConfirmClick sets confirmed to true.
        exec();
    } catch (...) {
        // The caller sees no confirmation and does nothing.
    }
    return m_current.confirmed;
}

void TFrmURLEdit::EditURLExit()
{
    EdtSiteName->setText(siteNameAfterUrlEdit(EditURL->text(), EdtSiteName->text()));
}

void TFrmURLEdit::BtnConfirmClick()
{
    // The site name is checked before the URL; the first one missing gets a message and the focus,
    // and the record is left untouched until both are present.
    QString siteName = trimmedText(EdtSiteName->text());
    if (siteName.isEmpty()) {
        showMessage(texts::pleaseEnterSiteName);
        EdtSiteName->setFocus();
        return;
    }
    QString url = trimmedText(EditURL->text());
    if (url.isEmpty()) {
        showMessage(texts::pleaseEnterUrl);
        EditURL->setFocus();
        return;
    }
    m_current.siteName = toBytes(siteName);
    m_current.url = toBytes(url);
    m_current.loginName = toBytes(trimmedText(EdtUserName->text()));
    // The password is trimmed like the other fields, so blanks at either end of it are dropped.
    m_current.password = toBytes(trimmedText(EdtPassword->text()));
    m_current.limits = {SpnMinWords->value(), SpnMaxTitleChars->value(), SpnMaxBodyChars->value()};
    m_current.confirmed = true;
    accept();
}

void TFrmURLEdit::BtnCloseClick()
{
    m_current.confirmed = false;
    reject();
}

bool TFrmURLEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Showing or hiding the remembered fields changes the body, and this keeps the scroll box's
    // minimum size in step with it.
    if (watched == PnlMain->widget() && event->type() == QEvent::LayoutRequest) {
        fitScrollBoxToBody();
    } else if (watched == EditURL && event->type() == QEvent::FocusOut) {
        EditURLExit();
    } else if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in any filtered field, or on the body, clicks Confirm and is swallowed so the
        // field does not also act on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnConfirm->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmURLEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_escape is null when FormCreate failed before creating it.
    if (m_escape)
        m_escape->install();
}

void TFrmURLEdit::hideEvent(QHideEvent *event)
{
    // The filter is removed before the base class hides the dialog, so the slot is freed on every
    // hide.
    if (m_escape)
        m_escape->remove();
    QDialog::hideEvent(event);
}

void TFrmURLEdit::keyPressEvent(QKeyEvent *event)
{
    // Escape has closed the dialog already on its way to the focused field.
    if (event->key() == Qt::Key_Escape && !isVisible()) {
        // Accepting the key without passing it to the base keeps Escape from being handled a
        // second time on the hidden dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvel
