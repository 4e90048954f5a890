/*
 * Translates WindowSettings to and from named keys in the settings file, most of them in
 * mainSection. Reading starts from a default-constructed WindowSettings and passes each member's
 * own value as the fallback, so an absent key keeps that default. Writing puts every close-time
 * value inside one SettingsFile::Batch, committed after the last write. The website list and
 * password toggles, the keyring option and the spelling language have their own functions that
 * each touch a single key, so each can be stored as it changes.
 */
#include "WindowSettings.h"

#include "SettingsFile.h"

namespace quorvel {

namespace {

// mainSection and projectSection are two separate sections; only the project title is read from
// and written to projectSection.
constexpr const char *mainSection = "defualt";
constexpr const char *projectSection = "default";
constexpr const char *scriptSection = "ORVIH";
constexpr const char *linkSection = "Link";
constexpr const char *imageSection = "IMG";

// Keys used both by the reader and by a single-key store function are named once here, so both
// sides use the same key.
constexpr const char *keyWebsiteListShown = "CbWebsites";
constexpr const char *keyPasswordHidden = "CbHideChar";
constexpr const char *keySpellingLanguage = "SpellingLanguage";
constexpr const char *keyPasswordsInKeyring = "PasswordsInKeyring";

} // namespace

WindowSettings readWindowSettings(const SettingsFile &settings, std::string_view startAddress)
{
    WindowSettings w;
    // Both helpers read from mainSection only; keys of the other sections are read with settings
    // directly.
    auto integer = [&](const char *key, int fallback) {
        return settings.readInteger(mainSection, key, fallback);
    };
    auto flag = [&](const char *key, bool fallback) {
        return settings.readBool(mainSection, key, fallback);
    };
    // Each fallback is the member's current, default value: with no SiteInd key websiteRow stays
    // 0, and with no PnlLeftCWidth listPanelWidth stays 350.
    w.websiteRow = integer("SiteInd", w.websiteRow);
    w.articleRow = integer("SoftwareInd", w.articleRow);
    w.articlePage = integer("ArticleEditTabInd", w.articlePage);
    w.articleDialogPage = integer("ArticleEditTabInd2", w.articleDialogPage);
    w.addressRowShown = flag("CbEditURL", w.addressRowShown);
    w.simpleArticleMode = flag("SimpleArticleMode", w.simpleArticleMode);
    w.advancedMode = flag("IsAdvanceMode", w.advancedMode);
    w.websiteListShown = flag(keyWebsiteListShown, w.websiteListShown);
    w.passwordHidden = flag(keyPasswordHidden, w.passwordHidden);
    w.websiteDetailsShown = flag("ShowWebsiteDetails", w.websiteDetailsShown);
    w.scriptErrorsShown = settings.readBool(scriptSection, "CbShowScriptError", true);
    w.listPanelWidth = integer("PnlLeftCWidth", w.listPanelWidth);
    w.articlePanelHeight = integer("ArticleBaseHeight", w.articlePanelHeight);
    // The address is the only member whose fallback comes from the caller (the start address)
    // rather than from WindowSettings.
    w.address = settings.readString(mainSection, "EditCurURL", startAddress);
    w.projectName = settings.readString(projectSection, "EdtAppTitle", "");
    w.dialogs.linkUrl = settings.readString(linkSection, "URL", "");
    w.dialogs.linkText = settings.readString(linkSection, "Text", "");
    w.dialogs.imageSource = settings.readString(imageSection, "SRC", "");
    w.dialogs.imageAlt = settings.readString(imageSection, "ALT", "");
    return w;
}

void writeWindowSettings(SettingsFile &settings, const WindowSettings &w)
{
    SettingsFile::Batch batch(settings);
    settings.writeInteger(mainSection, "SoftwareInd", w.articleRow);
    settings.writeInteger(mainSection, "SiteInd", w.websiteRow);
    settings.writeInteger(mainSection, "ArticleEditTabInd", w.articlePage);
    settings.writeInteger(mainSection, "ArticleEditTabInd2", w.articleDialogPage);
    settings.writeBool(mainSection, "CbEditURL", w.addressRowShown);
    settings.writeBool(mainSection, "SimpleArticleMode", w.simpleArticleMode);
    settings.writeBool(mainSection, "IsAdvanceMode", w.advancedMode);
    settings.writeInteger(mainSection, "ArticleBaseHeight", w.articlePanelHeight);
    settings.writeInteger(mainSection, "PnlLeftCWidth", w.listPanelWidth);
    settings.writeString(mainSection, "EditCurURL", w.address);
    settings.writeString(linkSection, "URL", w.dialogs.linkUrl);
    settings.writeString(linkSection, "Text", w.dialogs.linkText);
    settings.writeString(imageSection, "SRC", w.dialogs.imageSource);
    settings.writeString(imageSection, "ALT", w.dialogs.imageAlt);
    settings.writeBool(scriptSection, "CbShowScriptError", w.scriptErrorsShown);
    settings.writeString(projectSection, "EdtAppTitle", w.projectName);
    batch.commit();
}

void storeWebsiteListShown(SettingsFile &settings, bool shown)
{
    // Written on its own, outside any Batch, each time the toggle changes; writeWindowSettings
    // does not write this key.
    settings.writeBool(mainSection, keyWebsiteListShown, shown);
}

void storePasswordHidden(SettingsFile &settings, bool hidden)
{
    settings.writeBool(mainSection, keyPasswordHidden, hidden);
}

bool readPasswordsInKeyring(const SettingsFile &settings)
{
    // An absent key reads as false, which matches storePasswordsInKeyring removing the key when
    // the option is switched off.
    return settings.readBool(mainSection, keyPasswordsInKeyring, false);
}

void storePasswordsInKeyring(SettingsFile &settings, bool inKeyring)
{
    // Off is the key's absence: a folder that never used the keyring keeps its file as it was.
    if (inKeyring)
        settings.writeBool(mainSection, keyPasswordsInKeyring, true);
    else
        settings.deleteKey(mainSection, keyPasswordsInKeyring);
}

std::string readSpellingLanguage(const SettingsFile &settings)
{
    return settings.readString(mainSection, keySpellingLanguage, "");
}

void storeSpellingLanguage(SettingsFile &settings, std::string_view language)
{
    settings.writeString(mainSection, keySpellingLanguage, language);
}

} // namespace quorvel
