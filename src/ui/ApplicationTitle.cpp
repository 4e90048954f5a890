/*
 * Keeps one process-wide title in a function-local static, which starts as the default text;
 * setting an empty title brings the default back.
 */
#include "ApplicationTitle.h"

#include "InterfaceTexts.h"

namespace quorvel {

namespace {

QString &title()
{
    static QString current = QString::fromUtf8(texts::applicationTitle);
    return current;
}

} // namespace

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString &newTitle)
{
    title() = newTitle.isEmpty() ? QString::fromUtf8(texts::applicationTitle) : newTitle;
}

} // namespace quorvel
