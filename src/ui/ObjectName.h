#pragma once

#include <QString>

namespace quorvel {

// Gives a new widget (or action) the name tests and the accessibility tree find it by, and
// returns it: named(new QLabel, "LblUser").
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

template <typename T> T *named(T *object, const QString &name)
{
    object->setObjectName(name);
    return object;
}

} // namespace quorvel
