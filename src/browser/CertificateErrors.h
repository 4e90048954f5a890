#pragma once

#include <QString>
#include <QWebEngineCertificateError>

class QWebEnginePage;

namespace quorvel {

// What is wrong with a certificate, in words a writer understands.
QString certificateProblemText(QWebEngineCertificateError::Type type,
                               const QString &engineDescription);

// Handles a page's certificate error: an error that may be overridden is
// put on hold and the writer is asked (askAboutCertificate, once the
// engine's signal has returned); the page loads only if they agree. Other
// errors are refused at once and the page shows the engine's error page.
void handleCertificateError(QWebEnginePage *page, const QWebEngineCertificateError &error);

} // namespace quorvel
