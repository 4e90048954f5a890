#pragma once

#include <QIcon>

namespace quorvel {

// Small icons of the design page's toolbar, painted at run time.
QIcon colorToolIcon();
QIcon linkToolIcon();
QIcon imageToolIcon();

} // namespace quorvel
