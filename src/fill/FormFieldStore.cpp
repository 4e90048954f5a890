/*
 * Keeps remembered form fields as tab-separated texts under hashed keys in each website's settings
 * section. remember cleans and joins the parts and writes them under keyFor(page, field), so one
 * page and field hold one record. records reads every key of the section back and passes over what
 * does not parse. forget deletes the keys in one batch.
 */
#include "FormFieldStore.h"

#include "LocalText.h"
#include "SettingsFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QUrl>

#include <cctype>

namespace quorvel {

namespace {

constexpr std::string_view keyPrefix = "FillField";
constexpr char separator = '\t';

// Labels come from pages: no separators or line breaks, and not endless.
std::string cleanText(std::string_view text, size_t limit)
{
    std::string clean;
    for (char c : text) {
        if (clean.size() >= limit)
            break;
        // Separators and line breaks become spaces so the joined record splits back into the same
        // parts.
        clean += (c == '\t' || c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
    }
    // A character cut in two would not read back as text.
    if (clean.size() < text.size()) {
        // Trailing UTF-8 continuation bytes go first, then their lead byte: with limit 3, "ab" and
        // a two-byte letter give "ab" plus the lead byte, and then only "ab".
        while (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0xC0) == 0x80)
            clean.pop_back();
        if (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0x80))
            clean.pop_back();
    }
    return clean;
}

std::vector<std::string_view> split(std::string_view text)
{
    std::vector<std::string_view> parts;
    // At least one part is always returned: an empty text gives one empty part, and "a\tb\t" gives
    // "a", "b" and "".
    for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::string FieldChoice::storedName() const
{
    switch (kind) {
    case Kind::Option:
        return "option";
    case Kind::Radio:
        return "radio";
    case Kind::Checkbox:
        return "checkbox";
    case Kind::File:
        return "file";
    }
    return {};
}

std::optional<FieldChoice::Kind> FieldChoice::kindFromStoredName(std::string_view name)
{
    for (Kind kind : {Kind::Option, Kind::Radio, Kind::Checkbox, Kind::File}) {
        if (FieldChoice{kind, {}, {}, {}}.storedName() == name)
            return kind;
    }
    return std::nullopt;
}

QString FieldChoice::caption() const
{
    auto tr = [](const char *text) { return QCoreApplication::translate("FieldChoice", text); };
    switch (kind) {
    case Kind::Option:
        return tr("List: %1").arg(clause ? clause->caption() : fromBytes(text));
    case Kind::Radio:
        return tr("Radio: %1")
            .arg(clause ? clause->caption() : fromBytes(text.empty() ? value : text));
    case Kind::Checkbox:
        return value == "on" ? tr("Checked") : tr("Unchecked");
    case Kind::File:
        return tr("File: %1").arg(QFileInfo(fromBytes(value)).fileName());
    }
    return {};
}

std::string pageAddressOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

// A NUL between page and field keeps "ab"+"c" apart from "a"+"bc"; the first 8 bytes of the SHA-1
// give 16 hex digits after the prefix.
std::string FormFieldStore::keyFor(std::string_view page, std::string_view field)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(page.data(), static_cast<qsizetype>(page.size())));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArrayView(field.data(), static_cast<qsizetype>(field.size())));
    return std::string(keyPrefix) + hash.result().left(8).toHex().toStdString();
}

bool FormFieldStore::isRecordKey(std::string_view key)
{
    // Only the length and the prefix, in any letter case, are checked; the 16 characters after the
    // prefix are not.
    if (key.size() != keyPrefix.size() + 16)
        return false;
    for (size_t i = 0; i < keyPrefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(key[i])) !=
            std::tolower(static_cast<unsigned char>(keyPrefix[i])))
            return false;
    }
    return true;
}

std::vector<FieldRecord> FormFieldStore::records(int website) const
{
    std::vector<FieldRecord> found;
    std::string section = std::to_string(website);
    for (const std::string &key : m_settings.keyNames(section)) {
        if (!isRecordKey(key))
            continue;
        std::string text = m_settings.readString(section, key, "");
        std::vector<std::string_view> parts = split(text);
        // The part count tells the kind: 4 for a value, 6 for a choice, 7 for a choice that
        // follows a clause; an empty page or field also skips the key.
        if (parts.size() < 4 || parts.size() == 5 || parts.size() > 7 || parts[1].empty() ||
            parts[2].empty())
            continue;
        FieldRecord record{
            std::string(parts[1]), std::string(parts[2]), std::string(parts[3]), {}, std::nullopt};
        // With six or seven parts the first part must name a choice kind; an unknown kind or
        // clause name drops the record instead of reading it as a value.
        if (parts.size() >= 6) {
            std::optional<FieldChoice::Kind> kind = FieldChoice::kindFromStoredName(parts[0]);
            if (!kind)
                continue;
            record.choice = FieldChoice{*kind, std::string(parts[4]), std::string(parts[5]), {}};
            // A seventh part names the clause the choice follows.
            if (parts.size() == 7) {
                record.choice->clause = FillValue::fromStoredName(parts[6]);
                if (!record.choice->clause)
                    continue;
            }
        } else if (std::optional<FillValue> value = FillValue::fromStoredName(parts[0])) {
            record.value = *value;
        } else {
            continue;
        }
        found.push_back(std::move(record));
    }
    return found;
}

std::vector<FieldRecord> FormFieldStore::recordsForPage(int website, std::string_view page) const
{
    std::vector<FieldRecord> onPage;
    for (FieldRecord &record : records(website)) {
        if (record.page == page)
            onPage.push_back(std::move(record));
    }
    return onPage;
}

bool FormFieldStore::remember(int website, FieldRecord record)
{
    // Cleaning page and field here means that a record read back from records() gives forget the
    // same key it was stored under.
    record.page = cleanText(record.page, SettingsFile::maxStringLength);
    record.field = cleanText(record.field, SettingsFile::maxStringLength);
    record.label = cleanText(record.label, 120);
    std::string text;
    if (record.choice) {
        FieldChoice &choice = *record.choice;
        // A path is kept as it is or not at all.
        if (choice.kind == FieldChoice::Kind::File &&
            choice.value.find_first_of(std::string("\t\r\n\0", 4)) != std::string::npos)
            return false;
        choice.text = cleanText(choice.text, 200);
        choice.value = cleanText(choice.value, SettingsFile::maxStringLength);
        text = choice.storedName() + separator + record.page + separator + record.field +
               separator + record.label + separator + choice.text + separator + choice.value;
        if (choice.clause)
            text += separator + choice.clause->storedName();
    } else {
        text = record.value.storedName() + separator + record.page + separator + record.field +
               separator + record.label;
    }
    // The joined length is what must fit, even when each part fits alone; a negative website
    // position is refused as well.
    if (text.size() > SettingsFile::maxStringLength || website < 0)
        return false;
    m_settings.writeString(std::to_string(website), keyFor(record.page, record.field), text);
    return true;
}

void FormFieldStore::forget(int website, const std::vector<FieldRecord> &records)
{
    std::string section = std::to_string(website);
    SettingsFile::Batch batch(m_settings);
    for (const FieldRecord &record : records)
        m_settings.deleteKey(section, keyFor(record.page, record.field));
    batch.commit();
}

} // namespace quorvel
