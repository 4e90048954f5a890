#include "FieldScripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace quorvel::FieldScripts {

namespace {

const QString &library()
{
    static const QString source = [] {
        QFile file(":/fill/formfields.js");
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

// The library's functions are local to one run, so runs never meet each other's leftovers.
QString call(const QString &expression)
{
    return "(function () {\n" + library() + "\nreturn " + expression + ";\n})()";
}

QString quoted(const QString &text)
{
    QJsonArray wrapper{text};
    QByteArray json = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

QString focusedField()
{
    return call("focusedField()");
}

QString locate(const QStringList &fieldKeys)
{
    QByteArray keys =
        QJsonDocument(QJsonArray::fromStringList(fieldKeys)).toJson(QJsonDocument::Compact);
    return call("locate(" + QString::fromUtf8(keys) + ")");
}

QString prepare(const QString &fieldKey)
{
    return call("prepare(" + quoted(fieldKey) + ")");
}

QString candidates()
{
    return call("candidates()");
}

} // namespace quorvel::FieldScripts
