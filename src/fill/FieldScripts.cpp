/*
 * Builds the JavaScript texts run in a page: each request wraps the formfields.js library in a
 * function and returns one call on window.quorvelFields. The library is read once, with a report
 * token and a frame token fixed for the program's run.
 */
#include "FieldScripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRandomGenerator>

namespace quorvel::FieldScripts {

namespace {

QString randomToken()
{
    QString hex;
    // Four random 32-bit numbers, each padded to eight hex digits, make a 32-digit token.
    for (int i = 0; i < 4; ++i)
        hex += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0');
    return "quorvel-" + hex;
}

const QString &reportToken()
{
    static const QString value = randomToken();
    return value;
}

QString call(const QString &expression)
{
    return "(function () {\n" + library() + "\nreturn window.quorvelFields." + expression +
           ";\n})()";
}

QString quoted(const QString &text)
{
    // Wrapping the text in a one-element JSON array and cutting the brackets off gives it as an
    // escaped JSON string literal.
    QJsonArray wrapper{text};
    QByteArray json = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

QString library()
{
    static const QString source = [] {
        QFile file(":/fill/formfields.js");
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll())
            .replace("@REPORT_TOKEN@", reportToken())
            .replace("@FRAME_TOKEN@", randomToken());
    }();
    return source;
}

QString reportPrefix()
{
    return reportToken() + ' ';
}

QString focusedField()
{
    return call("focusedField()");
}

QString survey()
{
    return call("survey()");
}

QString fill(const QByteArray &jobsJson)
{
    return call("fill(" + QString::fromUtf8(jobsJson) + ")");
}

QString poll(const QString &ticket)
{
    return call("poll(" + quoted(ticket) + ")");
}

} // namespace quorvel::FieldScripts
