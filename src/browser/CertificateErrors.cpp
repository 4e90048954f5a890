/*
 * Decides what happens to a web engine certificate error. Errors from inside the page, and errors
 * that cannot be overridden, are rejected at once. An overridable error of the page itself is
 * deferred and turned into a CertificateQuestion, whose problem text comes from
 * certificateProblemText. The question is asked from a queued call on the page, after the engine's
 * signal has returned, and the held error is accepted or rejected by the answer.
 */
#include "CertificateErrors.h"

#include "CertificateQuestion.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace quorvel {

// Known types get fixed translated phrases, and a weak signature algorithm or weak key shares one
// phrase; any other type uses the engine's own description, or a generic phrase when that is
// empty.
QString certificateProblemText(QWebEngineCertificateError::Type type,
                               const QString &engineDescription)
{
    const auto text = [](const char *words) {
        return QCoreApplication::translate("CertificateErrors", words);
    };
    switch (type) {
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
        return text("its certificate was issued for a different site.");
    case QWebEngineCertificateError::CertificateDateInvalid:
        return text("its certificate has expired or is not valid yet.");
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
        return text("its certificate was not issued by a trusted authority (it may be "
                    "self-signed).");
    case QWebEngineCertificateError::CertificateRevoked:
        return text("its certificate has been revoked by the authority that issued it.");
    case QWebEngineCertificateError::CertificateWeakSignatureAlgorithm:
    case QWebEngineCertificateError::CertificateWeakKey:
        return text("its certificate uses weak encryption.");
    default:
        break;
    }
    return engineDescription.isEmpty() ? text("its certificate cannot be trusted.")
                                       : engineDescription;
}

void handleCertificateError(QWebEnginePage *page, const QWebEngineCertificateError &error,
                            bool mainFrame)
{
    // The queued lambda keeps its own copy of this object, so it can answer the error after the
    // handler has returned.
    QWebEngineCertificateError pending = error;
    if (!mainFrame || !pending.isOverridable()) {
        pending.rejectCertificate();
        return;
    }
    // Ask after the engine's signal has returned, not inside it.
    pending.defer();
    const CertificateQuestion question{
        pending.url(), pending.url().host(),
        certificateProblemText(pending.type(), pending.description())};
    // With the page as context object, the queued call is dropped if the page is destroyed first;
    // mutable lets the captured error be accepted or rejected.
    QMetaObject::invokeMethod(
        page,
        [page, pending, question]() mutable {
            QWidget *parent = nullptr;
            // The dialog's parent is the window of the page's view; a page with no view gets an
            // unparented dialog.
            if (QWebEngineView *view = QWebEngineView::forPage(page))
                parent = view->window();
            if (askAboutCertificate(question, parent))
                pending.acceptCertificate();
            else
                pending.rejectCertificate();
        },
        Qt::QueuedConnection);
}

} // namespace quorvel
