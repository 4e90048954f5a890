#pragma once

#include "FileSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

// The program's INI file, read with the usual Windows profile rules: names match without
// regard to case, blanks around names and values are dropped, the first of duplicate
// sections and keys wins, a string read returns at most 2047 characters.
//
// The file is parsed once and served from memory. Every write reaches the disk before it
// returns by replacing the whole file atomically; inside a Batch the writes are grouped and
// the file is replaced once when the outermost batch ends. Write failures throw StoreError;
// the file on disk and the values in memory then stay as they were before the failed write.
//
// Another program may replace the file meanwhile (a file synchroniser). A write starts from
// the file as it is on disk then: the keys changed here since the file was last read or
// written are put into that copy, so the other program's changes stay; where both changed
// the same key, the value of this copy is written.
class SettingsFile {
public:
    static constexpr size_t maxStringLength = 2047;

    explicit SettingsFile(std::string path);

    const std::string &path() const { return m_path; }

    // Forgets what is in memory and reads the file again, e.g. after another copy of it was
    // put in its place.
    void reload() { load(); }
    // True when the file on disk is no longer the one last read or written here: another
    // program changed it. Throws StoreError when it cannot be read.
    bool changedOnDisk() const;

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The names of the section's keys as the file spells them, in file order (the first of
    // duplicates only); empty for a missing section.
    std::vector<std::string> keyNames(std::string_view section) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void deleteKey(std::string_view section, std::string_view key);
    // Copies the stored value exactly, whatever its length; a missing key is deleted at the
    // destination, so its default still applies there.
    void copyKey(std::string_view fromSection, std::string_view fromKey, std::string_view toSection,
                 std::string_view toKey);
    // The value exactly as the file holds it (undecoded, of any length), or nothing for a
    // missing key; restoreStoredValue puts such a value back, deleting the key for nothing.
    // Used to undo changes without losing a byte.
    std::optional<std::string> storedValue(std::string_view section, std::string_view key) const;
    void restoreStoredValue(std::string_view section, std::string_view key,
                            const std::optional<std::string> &stored);

    // Tells the lines of a key (as sectionLines gives them) by the settings file's rules.
    class KeyMatcher {
    public:
        explicit KeyMatcher(std::string_view key);
        bool operator()(std::string_view line) const;
        // The value of the key in the lines, read as readString reads it; nothing when none
        // of them is the key's.
        std::optional<std::string> valueIn(const std::vector<std::string> &lines) const;

    private:
        std::string m_key;
    };

    // Section `to` takes every key of section `from` (whatever keys it holds), which is left
    // empty and is no longer written out. A missing `from` empties `to`. Moving sections is how
    // the lists renumber their entries: it costs the keys of one section, not a search per key.
    void moveSection(std::string_view from, std::string_view to);
    // The lines of a section below its header, exactly as stored; setSectionLines replaces
    // them (an empty list empties the section). Used to undo a removal without losing a key.
    std::vector<std::string> sectionLines(std::string_view section) const;
    void setSectionLines(std::string_view section, const std::vector<std::string> &lines);

    // Groups the writes of one operation into one replacement of the file. commit() writes
    // and reports failures; a batch left by an exception still writes what was done before.
    class Batch {
    public:
        explicit Batch(SettingsFile &file);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        void commit();

    private:
        SettingsFile &m_file;
        bool m_open = true;
    };

private:
    // The file on disk, and whether it holds m_known, told by its stamp where that is known
    // (no read needed); a read that finds m_known there remembers the stamp for next time.
    bool knownIsOnDisk() const;
    std::optional<std::string> readAndNoteStamp() const;

    struct Line {
        std::string text;
        std::string key; // lower case; empty when the line carries no key
    };
    struct Section {
        std::vector<Line> lines; // the header first, unless this is the part before any header
        std::unordered_map<std::string, size_t> keys;
        bool dropped = false; // emptied by a move: not written out while it stays empty
    };

    void load();
    void parse(std::string_view content);
    void indexKeys(Section &section);
    std::string serialize() const;
    const Line *findLine(std::string_view section, std::string_view key) const;
    Section &sectionForWrite(std::string_view section);
    void writeLine(std::string_view section, std::string_view key, std::string_view encoded);
    // The line of the key, written or replaced without reaching the disk.
    void putLine(std::string_view section, std::string_view key, std::string text);
    void eraseLine(std::string_view section, std::string_view key);
    // Puts the changes made in memory since the file was last read or written into the copy
    // now on disk, which memory then holds.
    void mergeInto(const std::optional<std::string> &onDisk);
    void endWrite();
    void flush();
    void refuseWhenUnreadable() const;

    std::string m_path;
    bool m_unreadable = false;
    bool m_hasByteOrderMark = false;
    std::vector<Section> m_sections;
    std::unordered_map<std::string, size_t> m_sectionIndex;
    int m_batchDepth = 0;
    bool m_dirty = false;
    // The bytes of the file as last read or written here (nothing for a missing file).
    std::optional<std::string> m_known;
    // The stamp of the file on disk while it holds m_known; none when not known.
    mutable std::optional<FileStamp> m_knownStamp;
};

} // namespace quorvel
