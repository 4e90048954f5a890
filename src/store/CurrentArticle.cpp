/*
 * Builds the clause labels' default names, shortcuts and captions from clause numbers counted from
 * 1.
 */
#include "CurrentArticle.h"

#include "InterfaceTexts.h"

namespace quorvel {

std::string defaultShortClauseName(int number)
{
    // The number follows texts::phrases with no separator.
    return texts::phrases + std::to_string(number);
}

std::string defaultDetailClauseName(int number)
{
    return texts::paragraph + std::to_string(number);
}

std::string shortClauseShortcut(int number)
{
    // Rows 5 and 8 and later use letters: Ctrl+5 and Ctrl+8..0 are taken.
    static const char *const keys[shortClauseCount] = {"1", "2", "3", "4", "E", "6", "7", "D",
                                                       "G", "H", "I", "J", "K", "L", "N"};
    // number must lie in 1..shortClauseCount, since it indexes the table directly; 5 gives
    // "Ctrl+E".
    return std::string("Ctrl+") + keys[number - 1];
}

int detailClauseShortcutDigit(int number)
{
    static const int digits[detailClauseCount] = {8, 9, 0};
    return digits[number - 1];
}

std::string shortClauseCaption(int number, const std::string &displayName)
{
    return displayName + "(" + shortClauseShortcut(number) + ")";
}

std::string detailClauseCaption(int number, const std::string &displayName)
{
    // For number 2 and the name "Intro" this gives "Intro(Ctrl+9)".
    return displayName + "(Ctrl+" + std::to_string(detailClauseShortcutDigit(number)) + ")";
}

} // namespace quorvel
