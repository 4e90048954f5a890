#pragma once

// Web addresses the program opens.
namespace quorvel::addresses {

// The maker's web site; the online help lies under it.
inline constexpr const char *makerSite = "https://quorvel.org/";
// The text of the licence the program is under, the GNU General Public License version 3.
inline constexpr const char *licenceText = "https://www.gnu.org/licenses/gpl-3.0.html";
// The page the first tab shows until the user has visited another: the program's own.
inline constexpr const char *startPage = "qrc:/quorvel/start.html";
// The translation service that "Translate" hands the current address to.
inline constexpr const char *translationService = "https://translate.google.com/";

} // namespace quorvel::addresses
