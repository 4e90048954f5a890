/*
 * Reads an INI-style settings file into sections of raw lines, so that writing it back changes
 * only the lines that were set. Each section keeps a lower-case index from key to line position,
 * and section 0 holds the lines before the first header. Writes mark the file dirty and flush at
 * once unless a Batch is open. A flush first checks whether the disk still holds the text last
 * read or written; if not, it merges this copy's changes into the disk's copy. A file that could
 * not be read answers defaults and refuses every write.
 */
#include "SettingsFile.h"

#include "AtomicFile.h"
#include "FileTransaction.h"
#include "SettingsValueCodec.h"
#include "StoreError.h"
#include "TextFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace quorvel {

namespace {

// The UTF-8 byte order mark. It is kept apart from the lines and written back only when the file
// had one.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Lowers ASCII letters only, so bytes above 127 stay as they are and names compare the same way
// whatever the locale.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The section name of a header line ("[" to the last "]"), or nothing for other lines.
bool headerName(std::string_view line, std::string &name)
{
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[')
        return false;
    auto close = line.rfind(']');
    // A header with no closing bracket takes the rest of the line as its name. The last bracket
    // counts, so "[a]b]" names "a]b".
    auto inner =
        close == std::string_view::npos || close == 0 ? line.substr(1) : line.substr(1, close - 1);
    name = lowerCase(trimBlanks(inner));
    return true;
}

// The key of a "key=value" line in lower case, or an empty string for other lines.
std::string keyOf(std::string_view line)
{
    auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    auto trimmed = trimBlanks(line);
    // A comment line starting with ';' carries no key, even when it holds '='.
    if (!trimmed.empty() && trimmed.front() == ';')
        return {};
    return lowerCase(trimBlanks(line.substr(0, equals)));
}

bool parseInteger(std::string_view text, int &result)
{
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The prefix needs at least one digit after it. "0x" alone stays in base 10 and fails on the
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    // Hexadecimal values fill all 32 bits, as 0xFFFFFFFF does for -1.
    std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    if (magnitude > limit)
        return false;
    auto bits = static_cast<std::uint32_t>(magnitude);
    // Negates in unsigned arithmetic: "-2147483648" gives 0x80000000, which becomes INT_MIN, and
    // "-0x1" gives 0xFFFFFFFF, which is -1.
    result = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}

} // namespace

// Never throws for a failed read: load catches it and leaves the object in the unreadable state.
SettingsFile::SettingsFile(std::string path) : m_path(std::move(path))
{
    load();
}

void SettingsFile::load()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_unreadable = false;
    m_hasByteOrderMark = false;
    m_dirty = false;
    // m_known holds the text last read or written. It is the base that changedOnDisk and flush
    // compare the disk against, and the base mergeInto merges from.
    m_known.reset();
    m_knownStamp.reset();
    try {
        m_known = readAndNoteStamp();
        parse(m_known ? std::string_view(*m_known) : std::string_view());
    } catch (const StoreError &) {
        // Reads give their defaults; writes refuse, so the unreadable file is not clobbered.
        m_unreadable = true;
        parse({});
    }
}

std::optional<std::string> SettingsFile::readAndNoteStamp() const
{
    // Read between two looks at the stamp: a file replaced meanwhile leaves the stamp unknown.
    const bool staged = FileTransaction::covering(m_path) != nullptr;
    const std::optional<FileStamp> before = staged ? std::nullopt : fileStampOnDisk(m_path);
    std::optional<std::string> content = readWholeFile(m_path);
    if (before && fileStampOnDisk(m_path) == before)
        m_knownStamp = before;
    return content;
}

bool SettingsFile::knownIsOnDisk() const
{
    // Fast path: an unchanged stamp proves the disk still holds m_known. Otherwise the file is
    // read again and compared byte for byte, which also renews the stamp when the file held still.
    if (!m_unreadable && m_knownStamp && !FileTransaction::covering(m_path) &&
        fileStampOnDisk(m_path) == m_knownStamp)
        return true;
    m_knownStamp.reset();
    const std::optional<std::string> onDisk = readAndNoteStamp();
    if (!m_unreadable && onDisk == m_known)
        return true;
    // On a mismatch no stamp is kept, so the next check reads the file again.
    m_knownStamp.reset();
    return false;
}

bool SettingsFile::changedOnDisk() const
{
    try {
        return !knownIsOnDisk();
    } catch (const StoreError &) {
        // Unreadable as it was when read here: no change. Became unreadable: the caller must
        // know, and write nothing.
        if (m_unreadable)
            return false;
        throw;
    }
}

void SettingsFile::parse(std::string_view content)
{
    if (content.starts_with(byteOrderMark)) {
        m_hasByteOrderMark = true;
        content.remove_prefix(byteOrderMark.size());
    }
    m_sections.emplace_back(); // the lines before the first header
    std::string name;
    for (auto &text : splitLines(content)) {
        if (headerName(text, name)) {
            // try_emplace keeps the first of repeated headers in the index. A later section of the
            // same name stays as lines and is written back, but reads and writes never reach it.
            m_sectionIndex.try_emplace(name, m_sections.size());
            m_sections.emplace_back();
        }
        m_sections.back().lines.push_back({std::move(text), {}});
    }
    // Section 0 is skipped: the lines before the first header have no keys.
    for (size_t i = 1; i < m_sections.size(); ++i)
        indexKeys(m_sections[i]);
}

void SettingsFile::indexKeys(Section &section)
{
    section.keys.clear();
    for (size_t i = 1; i < section.lines.size(); ++i) {
        Line &line = section.lines[i];
        line.key = keyOf(line.text);
        // Only the first line of a repeated key is indexed, so reads and writes see the first
        // occurrence.
        if (line.text.find('=') != std::string::npos && !line.key.empty())
            section.keys.try_emplace(line.key, i);
    }
}

const SettingsFile::Line *SettingsFile::findLine(std::string_view section,
                                                 std::string_view key) const
{
    // Section and key names are trimmed and lowered before lookup, so " Foo " and "foo" find the
    // same line.
    auto found = m_sectionIndex.find(lowerCase(trimBlanks(section)));
    if (found == m_sectionIndex.end())
        return nullptr;
    const Section &s = m_sections[found->second];
    auto line = s.keys.find(lowerCase(trimBlanks(key)));
    return line == s.keys.end() ? nullptr : &s.lines[line->second];
}

std::string SettingsFile::readString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const
{
    const Line *line = findLine(section, key);
    // The value is the text after the first '=' on the line, decoded by the settings codec.
    std::string value =
        line ? decodeSettingsValue(std::string_view(line->text).substr(line->text.find('=') + 1))
             : std::string(defaultValue);
    // A stored value and a default alike are cut to maxStringLength bytes.
    if (value.size() > maxStringLength)
        value.resize(maxStringLength);
    return value;
}

int SettingsFile::readInteger(std::string_view section, std::string_view key,
                              int defaultValue) const
{
    const Line *line = findLine(section, key);
    int value = defaultValue;
    // A present key whose text is no valid number yields the default, just like an absent key. For
    // example, "12abc" gives defaultValue.
    if (line && parseInteger(readString(section, key, {}), value))
        return value;
    return defaultValue;
}

bool SettingsFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // Any nonzero integer reads as true. Text such as "yes" is no number, so it gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool SettingsFile::hasKey(std::string_view section, std::string_view key) const
{
    return findLine(section, key) != nullptr;
}

std::vector<std::string> SettingsFile::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    auto found = m_sectionIndex.find(lowerCase(trimBlanks(section)));
    if (found == m_sectionIndex.end())
        return names;
    const Section &s = m_sections[found->second];
    for (size_t i = 1; i < s.lines.size(); ++i) {
        const Line &line = s.lines[i];
        auto indexed = s.keys.find(line.key);
        // Lists each key once, at its indexed first line, in file order and spelled as the file
        // has it, case kept.
        if (!line.key.empty() && indexed != s.keys.end() && indexed->second == i)
            names.emplace_back(
                trimBlanks(std::string_view(line.text).substr(0, line.text.find('='))));
    }
    return names;
}

void SettingsFile::refuseWhenUnreadable() const
{
    if (m_unreadable)
        throw StoreError("Cannot read \"" + m_path + "\", so it is not written either");
}

SettingsFile::Section &SettingsFile::sectionForWrite(std::string_view section)
{
    refuseWhenUnreadable();
    std::string name(trimBlanks(section));
    // An absent section is appended with its header spelled as given. Either way the section is
    // un-dropped, so it is written out again.
    auto [found, added] = m_sectionIndex.try_emplace(lowerCase(name), m_sections.size());
    if (added) {
        m_sections.emplace_back();
        m_sections.back().lines.push_back({"[" + name + "]", {}});
    }
    Section &s = m_sections[found->second];
    s.dropped = false;
    return s;
}

void SettingsFile::moveSection(std::string_view from, std::string_view to)
{
    refuseWhenUnreadable();
    // Names are compared after trimming and lowering, so moving a section onto itself does
    // nothing. Otherwise the target's body is replaced by the source's.
    if (lowerCase(trimBlanks(from)) == lowerCase(trimBlanks(to)))
        return;
    size_t target = &sectionForWrite(to) - m_sections.data();
    Section &t = m_sections[target];
    t.lines.resize(1);
    t.keys.clear();
    auto found = m_sectionIndex.find(lowerCase(trimBlanks(from)));
    if (found != m_sectionIndex.end()) {
        Section &f = m_sections[found->second];
        std::move(f.lines.begin() + 1, f.lines.end(), std::back_inserter(t.lines));
        // Both bodies start below their header, so the key positions stay as they are.
        t.keys = std::move(f.keys);
        f.lines.resize(1);
        f.keys.clear();
        f.dropped = true;
    } else {
        // With no source, the target ends up empty and dropped, so it leaves the file.
        t.dropped = true;
    }
    m_dirty = true;
    endWrite();
}

// Matches raw lines by the same trimmed, lower-case rule the index uses. It is meant for lines
// held outside the file, such as those from sectionLines.
SettingsFile::KeyMatcher::KeyMatcher(std::string_view key) : m_key(lowerCase(trimBlanks(key))) {}

bool SettingsFile::KeyMatcher::operator()(std::string_view line) const
{
    return keyOf(line) == m_key;
}

std::optional<std::string>
SettingsFile::KeyMatcher::valueIn(const std::vector<std::string> &lines) const
{
    for (const std::string &line : lines) {
        // Gives the decoded value of the first matching line only.
        if ((*this)(line))
            return decodeSettingsValue(std::string_view(line).substr(line.find('=') + 1));
    }
    return std::nullopt;
}

std::vector<std::string> SettingsFile::sectionLines(std::string_view section) const
{
    std::vector<std::string> lines;
    auto found = m_sectionIndex.find(lowerCase(trimBlanks(section)));
    if (found == m_sectionIndex.end())
        return lines;
    const Section &s = m_sections[found->second];
    // The body comes back without its header, as raw text including comments and blank lines.
    // setSectionLines takes the same form back.
    for (size_t i = 1; i < s.lines.size(); ++i)
        lines.push_back(s.lines[i].text);
    return lines;
}

void SettingsFile::setSectionLines(std::string_view section, const std::vector<std::string> &lines)
{
    Section &s = sectionForWrite(section);
    s.lines.resize(1);
    for (const std::string &line : lines)
        s.lines.push_back({line, {}});
    indexKeys(s);
    // An empty body drops the section, header included, from the written file.
    s.dropped = lines.empty();
    m_dirty = true;
    endWrite();
}

void SettingsFile::writeString(std::string_view section, std::string_view key,
                               std::string_view value)
{
    writeLine(section, key, encodeSettingsValue(value));
}

void SettingsFile::copyKey(std::string_view fromSection, std::string_view fromKey,
                           std::string_view toSection, std::string_view toKey)
{
    // Copies the encoded text rather than the decoded value, so nothing is re-encoded. A missing
    // source deletes the target key.
    const Line *line = findLine(fromSection, fromKey);
    if (!line) {
        deleteKey(toSection, toKey);
        return;
    }
    std::string encoded = line->text.substr(line->text.find('=') + 1);
    writeLine(toSection, toKey, trimBlanks(encoded));
}

std::optional<std::string> SettingsFile::storedValue(std::string_view section,
                                                     std::string_view key) const
{
    // Returns the trimmed encoded value, or nullopt for an absent key. restoreStoredValue takes
    // either back, deleting the key for nullopt.
    const Line *line = findLine(section, key);
    if (!line)
        return std::nullopt;
    return std::string(trimBlanks(std::string_view(line->text).substr(line->text.find('=') + 1)));
}

void SettingsFile::restoreStoredValue(std::string_view section, std::string_view key,
                                      const std::optional<std::string> &stored)
{
    if (stored)
        writeLine(section, key, *stored);
    else
        deleteKey(section, key);
}

void SettingsFile::writeLine(std::string_view section, std::string_view key,
                             std::string_view encoded)
{
    std::string keyName(trimBlanks(key));
    std::string text = keyName + "=" + std::string(encoded);
    // A line written as it stands changes nothing, here or in a merge with a copy another
    // program wrote; the window stores its settings as it applies them at every start.
    if (const Line *line = findLine(section, keyName); line && line->text == text)
        return;
    putLine(section, keyName, std::move(text));
    m_dirty = true;
    endWrite();
}

void SettingsFile::putLine(std::string_view section, std::string_view key, std::string text)
{
    // Marks nothing dirty and flushes nothing: writeLine does both, and mergeInto calls this on
    // the disk's copy.
    Section &s = sectionForWrite(section);
    // The position 0 is a placeholder that is replaced below when the key is new.
    auto [found, added] = s.keys.try_emplace(lowerCase(trimBlanks(key)), 0);
    if (added) {
        // A new key goes after the section's last non-blank line.
        size_t at = s.lines.size();
        // With lines [header, a=1, blank, blank], b= is inserted at 2. Only blank lines follow an
        // insertion, so no indexed key position shifts.
        while (at > 1 && isBlankText(s.lines[at - 1].text))
            --at;
        s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), {text, found->first});
        found->second = at;
    } else {
        s.lines[found->second].text = std::move(text);
    }
}

void SettingsFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void SettingsFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void SettingsFile::deleteKey(std::string_view section, std::string_view key)
{
    refuseWhenUnreadable();
    // Deleting an absent key writes nothing.
    if (!findLine(section, key))
        return;
    eraseLine(section, key);
    m_dirty = true;
    endWrite();
}

void SettingsFile::eraseLine(std::string_view section, std::string_view key)
{
    auto found = m_sectionIndex.find(lowerCase(trimBlanks(section)));
    if (found == m_sectionIndex.end())
        return;
    Section &s = m_sections[found->second];
    auto line = s.keys.find(lowerCase(trimBlanks(key)));
    if (line == s.keys.end())
        return;
    s.lines.erase(s.lines.begin() + static_cast<std::ptrdiff_t>(line->second));
    // Erasing shifts the later lines, so the section's key index is rebuilt.
    indexKeys(s);
}

void SettingsFile::mergeInto(const std::optional<std::string> &onDisk)
{
    // Three-way merge. mine is memory and base is m_known, parsed again; the result starts as the
    // disk's copy. Only keys that changed here since base are applied to it. For example, with
    // base a=1, mine a=2 and disk a=3 the result is a=2, but with mine a=1 it stays a=3.
    std::vector<Section> mine = std::move(m_sections);
    std::unordered_map<std::string, size_t> mineIndex = std::move(m_sectionIndex);
    const bool mineByteOrderMark = m_hasByteOrderMark;
    auto parseInto = [this](const std::optional<std::string> &content) {
        m_sections.clear();
        m_sectionIndex.clear();
        m_hasByteOrderMark = false;
        parse(content ? std::string_view(*content) : std::string_view());
    };
    parseInto(m_known);
    std::vector<Section> base = std::move(m_sections);
    std::unordered_map<std::string, size_t> baseIndex = std::move(m_sectionIndex);
    parseInto(onDisk);
    // With no file on disk, the byte order mark follows this copy.
    if (!onDisk)
        m_hasByteOrderMark = mineByteOrderMark;

    // The line of each key of a section, by the key's lower-case name.
    auto keyLines = [](const std::vector<Section> &sections,
                       const std::unordered_map<std::string, size_t> &index,
                       const std::string &name) {
        std::unordered_map<std::string, const Line *> lines;
        auto found = index.find(name);
        if (found != index.end()) {
            const Section &s = sections[found->second];
            for (const auto &[key, at] : s.keys)
                lines.emplace(key, &s.lines[at]);
        }
        return lines;
    };
    // The names are the sections of this copy plus those only base had, so sections removed here
    // are removed from the disk's copy too. Sections only the disk has are left untouched.
    std::vector<std::string> names;
    for (const auto &[name, at] : mineIndex)
        names.push_back(name);
    for (const auto &[name, at] : baseIndex) {
        if (!mineIndex.contains(name))
            names.push_back(name);
    }
    for (const std::string &name : names) {
        const auto mineLines = keyLines(mine, mineIndex, name);
        const auto baseLines = keyLines(base, baseIndex, name);
        // The section as this copy spells it, or as the file last did.
        const std::vector<Line> &header = mineIndex.contains(name) ? mine[mineIndex.at(name)].lines
                                                                   : base[baseIndex.at(name)].lines;
        std::string spelled;
        if (!header.empty()) {
            std::string_view text = trimBlanks(header.front().text);
            auto close = text.rfind(']');
            spelled =
                trimBlanks(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
        }
        if (spelled.empty())
            spelled = name;
        // A key that is new here or differs from base overwrites the disk's line. Keys left
        // unchanged here keep whatever the other program wrote.
        for (const auto &[key, line] : mineLines) {
            auto before = baseLines.find(key);
            if (before == baseLines.end() || before->second->text != line->text)
                putLine(spelled, std::string_view(line->text).substr(0, line->text.find('=')),
                        line->text);
        }
        // A key that base had but this copy lacks is erased from the disk's copy, even if the
        // other program changed it.
        for (const auto &[key, line] : baseLines) {
            if (!mineLines.contains(key))
                eraseLine(spelled, key);
        }
        // A section emptied here (a removed website) stays out of the file while empty.
        auto merged = m_sectionIndex.find(name);
        if (merged != m_sectionIndex.end() && mineIndex.contains(name) &&
            mine[mineIndex.at(name)].dropped && m_sections[merged->second].keys.empty())
            m_sections[merged->second].dropped = true;
    }
}

std::string SettingsFile::serialize() const
{
    std::string text = m_hasByteOrderMark ? std::string(byteOrderMark) : std::string();
    for (const Section &section : m_sections) {
        // A dropped section with no body is left out entirely, header included. Every line is
        // written ending in CRLF.
        if (section.dropped && section.lines.size() <= 1)
            continue;
        for (const Line &line : section.lines) {
            text += line.text;
            text += "\r\n";
        }
    }
    return text;
}

void SettingsFile::endWrite()
{
    // Outside a Batch, each write reaches the disk at once.
    if (m_batchDepth == 0)
        flush();
}

void SettingsFile::flush()
{
    if (!m_dirty)
        return;
    // Inside a transaction the write is only staged: if the transaction is dropped, what is in
    // memory must return to what the file holds.
    if (FileTransaction *transaction = FileTransaction::covering(m_path))
        transaction->onRollback([this] { load(); });
    try {
        // Another program may have replaced the file since it was read: its copy is the one
        // written over, with what changed here put into it.
        if (!knownIsOnDisk())
            mergeInto(readWholeFile(m_path));
        std::string content = serialize();
        writeFileAtomically(m_path, content);
        // The written text becomes the new merge base. The stamp is dropped, so the next check
        // compares content.
        m_known = std::move(content);
        m_knownStamp.reset();
        m_dirty = false;
    } catch (const StoreError &) {
        // Forget what did not reach the disk, so memory and file agree again.
        load();
        throw;
    }
}

SettingsFile::Batch::Batch(SettingsFile &file) : m_file(file)
{
    // Batches nest by depth, and only the outermost commit flushes, so every write inside reaches
    // the disk in one write.
    ++m_file.m_batchDepth;
}

void SettingsFile::Batch::commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (--m_file.m_batchDepth == 0)
        m_file.flush();
}

SettingsFile::Batch::~Batch()
{
    // A batch left without commit still flushes here, but any failure is swallowed. Call commit()
    // to see a write failure as an exception.
    if (!m_open)
        return;
    try {
        commit();
    } catch (const StoreError &) {
        // Only reached while another exception unwinds; that one reaches the caller.
    }
}

} // namespace quorvel
