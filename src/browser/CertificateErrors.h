#pragma once

#include <QString>
#include <QWebEngineCertificateError>

class QWebEnginePage;

namespace quorvel {

// What is wrong with a certificate, in words a writer understands.
QString certificateProblemText(QWebEngineCertificateError::Type type,
                               const QString &engineDescription);

// Handles a page's certificate error. For the page itself (`mainFrame`), an
// error that may be overridden is put on hold and the writer is asked
// (askAboutCertificate, once the engine's signal has returned); the page
// loads only if they agree. Other errors are refused at once and the page
// shows the engine's error page. An error of anything inside the page (a
// frame, an image) is refused without a question, as browsers do.
void handleCertificateError(QWebEnginePage *page, const QWebEngineCertificateError &error,
                            bool mainFrame);

} // namespace quorvel
