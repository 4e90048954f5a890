#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Which of the program's values a paste command writes: the website's login name or
// password, the article's title, body or one of its clauses, or the site article ID.
struct FillValue {
    enum class Kind { LoginName, Password, Title, Body, ShortClause, DetailClause, SiteArticleId };

    Kind kind = Kind::Title;
    int number = 0; // 1..15 for short clauses, 1..3 for detail clauses, else 0

    bool operator==(const FillValue &) const = default;

    // How a remembered field names its value in the settings file: "login", "password",
    // "title", "body", "short3", "detail2", "siteid".
    std::string storedName() const;
    static std::optional<FillValue> fromStoredName(std::string_view name);

    // What the user reads, with the shortcut: "Short clause 3 (Ctrl+3)".
    QString caption() const;
};

} // namespace quorvel
