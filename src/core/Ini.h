#pragma once
// Setup.ini: text with CRLF lines, section "Setup Information". The program
// writes code page 936 (GB18030); a file that is valid UTF-8 (with or without
// a byte-order mark, as a UTF-8 editor saves it) is read as UTF-8 and written
// back as UTF-8, the mark kept. Plain ASCII without the mark is code page 936.
// Reads go through a line scanner that ignores sections (prefix match on the
// key, value after the first "=", trimmed, last match wins); writes replace a
// key of the section (matched trimmed, letter case ignored) or add it.

#include <QString>

namespace cc {

inline const QString SetupSection = QStringLiteral("Setup Information");

// The program folder's Setup.ini.
QString setupIniPath();

// True when a file of that path exists.
bool PathExists(const QString& path);

// The value of key in file, or the empty text. When the file is missing the
// skeleton is written first. readable (when given) is false when the file
// exists but cannot be read.
QString ReadIni(const QString& file, const QString& key, bool* readable = nullptr);

// The settings dialog's twin of ReadIni: the same scanner, its own skeleton
// (Server, User, Password, and DataBaseName with the given value).
QString GetKey(const QString& file, const QString& key, const QString& databaseBoxText);

// True when a text holds a line break or a NUL: written into Setup.ini it
// would end its line and start another key ("pet_data\r\nServer Name=...").
bool breaksLine(const QString& text);

// The profile writer. Returns false when the file cannot be written, and
// writes nothing when the key or the value breaks its line (breaksLine).
bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value);
// Removes a key from the section (no-op when absent).
bool RemoveProfileKey(const QString& file, const QString& section, const QString& key);

// Text <-> code page 936 bytes.
QByteArray toCp936(const QString& text);
QString fromCp936(const QByteArray& bytes);

}  // namespace cc
