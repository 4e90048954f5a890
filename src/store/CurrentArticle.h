#pragma once

#include <array>
#include <string>

namespace quorvel {

constexpr int shortClauseCount = 15;
constexpr int detailClauseCount = 3;

struct ShortClause {
    std::string displayName;
    std::string text;
};

struct DetailClause {
    std::string displayName;
    std::string text; // lines joined by LF
};

// The selected article's name and clauses. Its title and content are held by the main
// window's title field and content editor (see ArticleSurface).
struct CurrentArticle {
    std::string name;
    std::array<ShortClause, shortClauseCount> shortClauses;
    std::array<DetailClause, detailClauseCount> detailClauses;
};

// Default display names: "Phrases1".."Phrases15" and "Paragraph1".."Paragraph3".
std::string defaultShortClauseName(int number);
std::string defaultDetailClauseName(int number);

// The shortcut that pastes short clause 1..15: "Ctrl+1" .. "Ctrl+N".
std::string shortClauseShortcut(int number);
// The digit of the shortcut that pastes detail clause 1..3: 8, 9, 0.
int detailClauseShortcutDigit(int number);

// Captions of the clause labels: the display name followed by the shortcut, "Name(Ctrl+E)".
std::string shortClauseCaption(int number, const std::string &displayName);
std::string detailClauseCaption(int number, const std::string &displayName);

} // namespace quorvel
