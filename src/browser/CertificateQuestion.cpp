/*
 * Builds the certificate warning text and routes the question through a replaceable asker. The
 * asker is a function-local static holding the message-box asker until setCertificateAsker swaps
 * it, and askAboutCertificate calls whichever one is current.
 */
#include "CertificateQuestion.h"

#include "ApplicationTitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quorvel {

namespace {

bool askWithMessageBox(const CertificateQuestion &question, QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, applicationTitle(), certificateQuestionText(question),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("CertificateQuestion"));
    // Plain text keeps a host name or engine description from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton *continueButton = box.addButton(
        QApplication::translate("CertificateQuestion", "Continue anyway"), QMessageBox::AcceptRole);
    QPushButton *backButton = box.addButton(
        QApplication::translate("CertificateQuestion", "Don't continue"), QMessageBox::RejectRole);
    // "Don't continue" is both the default and the escape button, so Enter, Escape or closing the
    // box refuses; only a click on "Continue anyway" returns true.
    box.setDefaultButton(backButton);
    box.setEscapeButton(backButton);
    box.exec();
    return box.clickedButton() == continueButton;
}

CertificateAsker &asker()
{
    static CertificateAsker current = askWithMessageBox;
    return current;
}

} // namespace

QString certificateQuestionText(const CertificateQuestion &question)
{
    // Both %1 markers take the site and %2 takes the problem.
    return QApplication::translate(
               "CertificateQuestion",
               "The connection to %1 is not secure: %2\n\n"
               "Someone may be pretending to be this site to read what you send it, such as "
               "passwords. Continuing may be unsafe.\n\nContinue to %1 anyway?")
        .arg(question.site, question.problem);
}

void setCertificateAsker(CertificateAsker newAsker)
{
    // An empty function is never stored; it puts the message-box asker back.
    asker() = newAsker ? std::move(newAsker) : CertificateAsker(askWithMessageBox);
}

bool askAboutCertificate(const CertificateQuestion &question, QWidget *parent)
{
    return asker()(question, parent);
}

} // namespace quorvel
