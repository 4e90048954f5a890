/*
 * Converts a FillValue to and from the short names kept in the settings file, and builds the
 * caption the user reads. Stored names are read strictly: a clause number must be the whole rest
 * of the name and lie within the clause count.
 */
#include "FillValue.h"

#include "CurrentArticle.h"
#include "LocalText.h"

#include <QCoreApplication>

#include <charconv>

namespace quorvel {

namespace {

// Reads the rest of the name as a number from 1 to last: with "short" and 15, "short3" gives 3,
// while "short", "short3x", "short0" and "short16" give nothing.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix, int last)
{
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return std::nullopt;
    name.remove_prefix(prefix.size());
    int number = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 1 || number > last)
        return std::nullopt;
    return number;
}

} // namespace

std::string FillValue::storedName() const
{
    switch (kind) {
    case Kind::LoginName:
        return "login";
    case Kind::Password:
        return "password";
    case Kind::Title:
        return "title";
    case Kind::Body:
        return "body";
    case Kind::ShortClause:
        return "short" + std::to_string(number);
    case Kind::DetailClause:
        return "detail" + std::to_string(number);
    case Kind::SiteArticleId:
        return "siteid";
    }
    // Reached only with a value outside the enum, which gets an empty name.
    return {};
}

std::optional<FillValue> FillValue::fromStoredName(std::string_view name)
{
    if (name == "login")
        return FillValue{Kind::LoginName};
    if (name == "password")
        return FillValue{Kind::Password};
    if (name == "title")
        return FillValue{Kind::Title};
    if (name == "body")
        return FillValue{Kind::Body};
    if (name == "siteid")
        return FillValue{Kind::SiteArticleId};
    // The clause counts are the upper limits, so a stored clause number beyond them reads as no
    // value.
    if (auto n = numberAfter(name, "short", shortClauseCount))
        return FillValue{Kind::ShortClause, *n};
    if (auto n = numberAfter(name, "detail", detailClauseCount))
        return FillValue{Kind::DetailClause, *n};
    return std::nullopt;
}

QString FillValue::caption() const
{
    auto tr = [](const char *text) { return QCoreApplication::translate("FillValue", text); };
    switch (kind) {
    case Kind::LoginName:
        return tr("Login name (Ctrl+U)");
    case Kind::Password:
        return tr("Password (Ctrl+W)");
    case Kind::Title:
        return tr("Title (Ctrl+F1)");
    case Kind::Body:
        return tr("Body (Ctrl+F2)");
    case Kind::ShortClause:
        // Short clauses show their shortcut as text from shortClauseShortcut; detail clauses show
        // Ctrl and a digit.
        return tr("Short clause %1 (%2)").arg(number).arg(fromBytes(shortClauseShortcut(number)));
    case Kind::DetailClause:
        return tr("Detail clause %1 (Ctrl+%2)").arg(number).arg(detailClauseShortcutDigit(number));
    case Kind::SiteArticleId:
        return tr("Site article ID (Ctrl+O)");
    }
    return {};
}

} // namespace quorvel
