#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace quorvel {

// What the writer is asked when a site's certificate cannot be trusted.
struct CertificateQuestion {
    QUrl url;
    QString site;    // the host name, as the writer knows the site
    QString problem; // what is wrong with its certificate, in plain words
};

// Answers a CertificateQuestion: true continues to the site.
using CertificateAsker = std::function<bool(const CertificateQuestion &, QWidget *parent)>;

// The question as the message box shows it: which site, what is wrong, and
// that continuing may be unsafe.
QString certificateQuestionText(const CertificateQuestion &question);

// Who answers the question. By default a warning message box whose default
// button does not continue; tests put their own answer here. An empty
// asker restores the message box.
void setCertificateAsker(CertificateAsker asker);
bool askAboutCertificate(const CertificateQuestion &question, QWidget *parent);

} // namespace quorvel
