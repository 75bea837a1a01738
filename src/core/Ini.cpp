/*
 * Reads and rewrites a small INI text line by line, keeping the encoding it was found in. Both
 * readers end in scan, which takes its lines from readLines; both writers load the same lines,
 * locate the section with findSection and the key with findKey, change the list and hand it to
 * writeLines. The encoding found by decodeIni travels beside the lines to encodeIni; dropped on
 * the way, a UTF-8 file would come back as GB18030. Nothing is cached between calls.
 */
#include "core/Ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

#include "core/ProgramFolder.h"

namespace cc {

QString setupIniPath() { return programPath(QStringLiteral("Setup.ini")); }

QByteArray toCp936(const QString& text)
{
    QStringEncoder enc("GB18030");
    return enc.encode(text);
}

QString fromCp936(const QByteArray& bytes)
{
    QStringDecoder dec("GB18030");
    return dec.decode(bytes);
}

bool PathExists(const QString& path)
{
    // isFile is false for a folder, so a path naming one makes ReadIni and GetKey write their
    // skeleton just as a missing file does.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

namespace {

// Blanks only, as the program always trimmed.
QString trimBlanks(const QString& s)
{
    // [b, e) shrinks from both ends, so a text of blanks alone gives an empty one. Tabs stay,
    // unlike with QString::trimmed.
    int b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// How a Setup.ini's bytes are text. The program always wrote code page 936
// (GB18030); a file saved by a UTF-8 editor is read as such and kept so.
enum class IniEncoding { Gb18030, Utf8, Utf8WithBom };

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool isAscii(const QByteArray& bytes)
{
    // Where char is signed, a byte such as 0xE5 is negative and would pass for ASCII without the
    // cast.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// UTF-8 when the bytes are valid UTF-8 (with or without a byte-order mark),
// else GB18030. Plain ASCII without the mark reads the same either way and
// stays code page 936, as the program writes it.
QString decodeIni(const QByteArray& bytes, IniEncoding* encoding)
{
    const bool bom = bytes.startsWith(Utf8Bom);
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise it would be
    // held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Must be a QString, not auto: decode() returns a deferred view, and the assignment runs the
    // conversion that hasError() reports on, while the temporary from mid() still lives.
    const QString text = utf8.decode(bom ? bytes.mid(Utf8Bom.size()) : bytes);
    if (!utf8.hasError() && (bom || !isAscii(bytes))) {
        *encoding = bom ? IniEncoding::Utf8WithBom : IniEncoding::Utf8;
        return text;
    }
    *encoding = IniEncoding::Gb18030;
    return fromCp936(bytes);
}

QByteArray encodeIni(const QString& text, IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Utf8WithBom:
        return Utf8Bom + text.toUtf8();
    case IniEncoding::Utf8:
        return text.toUtf8();
    case IniEncoding::Gb18030:
        break;
    }
    return toCp936(text);
}

// The file's lines (without their CR LF) and the encoding it was read in.
QStringList readLines(const QString& file, bool* ok, IniEncoding* encoding = nullptr)
{
    // Gives decodeIni a target when the caller wants no encoding; a failed open still leaves the
    // caller's variable set.
    IniEncoding read = IniEncoding::Gb18030;
    if (encoding)
        *encoding = read;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    *ok = true;
    QString text = decodeIni(f.readAll(), &read);
    if (encoding)
        *encoding = read;
    // "a\r\nb\r\n" splits into "a\r", "b\r" and "". The loop drops each CR and the last empty
    // piece goes, leaving "a", "b". Further blank lines at the end survive, and an empty file
    // gives no lines. Files with bare LF are read too, but writeLines gives them CR LF.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString scan(const QString& file, const QString& key, bool* readable)
{
    bool ok = true;
    const QStringList lines = readLines(file, &ok);
    if (readable)
        *readable = ok;
    QString result;
    // No break on a match, so a later line overrides an earlier one.
    for (const QString& line : lines) {
        if (!line.startsWith(key, Qt::CaseSensitive))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Only the first "=" divides: "Password=a=b" gives "a=b". A matching line without "=" is
        // returned whole.
        result = trimBlanks(eq < 0 ? line : line.mid(eq + 1));
    }
    return result;
}

}  // namespace

QString ReadIni(const QString& file, const QString& key, bool* readable)
{
    if (!PathExists(file)) {
        // The skeleton goes to setupIniPath(), whichever file was asked for. WriteProfileString
        // trims the keys, giving lines such as "User= ", which scan later reads as empty.
        const QString ini = setupIniPath();
        WriteProfileString(ini, SetupSection, QStringLiteral("Server Name "), QStringLiteral(" "));
        WriteProfileString(ini, SetupSection, QStringLiteral("User "), QStringLiteral(" "));
        WriteProfileString(ini, SetupSection, QStringLiteral("Password "), QStringLiteral(" "));
        // True whatever the writes returned: the flag reports only a file that exists but cannot
        // be opened.
        if (readable)
            *readable = true;
        return {};
    }
    return scan(file, key, readable);
}

QString GetKey(const QString& file, const QString& key, const QString& databaseBoxText)
{
    if (!PathExists(file)) {
        const QString ini = setupIniPath();
        WriteProfileString(ini, SetupSection, QStringLiteral("Server"), QString());
        WriteProfileString(ini, SetupSection, QStringLiteral("User"), QStringLiteral(" "));
        WriteProfileString(ini, SetupSection, QStringLiteral("Password"), QStringLiteral(" "));
        // A databaseBoxText that breaks its line is refused, and the skeleton then lacks this key.
        // The call returns the empty text even when DataBaseName was asked for.
        WriteProfileString(ini, SetupSection, QStringLiteral("DataBaseName "), databaseBoxText);
        return {};
    }
    // With no flag passed, an unreadable file looks to the caller like an absent key.
    return scan(file, key, nullptr);
}

namespace {

// Writes the lines back in the encoding the file was read in (a new file in
// code page 936).
bool writeLines(const QString& file, const QStringList& lines, IniEncoding encoding)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure
    // midway leaves the old file whole. commit() also reports an earlier failed write.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(encodeIni(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), encoding));
    return f.commit();
}

bool isSection(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        *name = t.mid(1, t.size() - 2).trimmed();
        return true;
    }
    return false;
}

// Finds the section's line range [first, end) after its header; -1 when absent.
int findSection(const QStringList& lines, const QString& section, int* end)
{
    // start also serves as the "found" flag: the next header of whatever name then closes the
    // range. For "[A]", "x=1", "[B]", section A gives start 1 and end 2. Of two sections with one
    // name, the first is used.
    int start = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (!isSection(lines[i], &name))
            continue;
        if (start >= 0) {
            *end = i;
            return start;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            start = i + 1;
    }
    *end = lines.size();
    return start;
}

int findKey(const QStringList& lines, int from, int to, const QString& key)
{
    // Both sides are trimmed, so "User =x" matches "User". The first match wins here, where scan
    // takes the last.
    const QString wanted = key.trimmed();
    for (int i = from; i < to; ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (lines[i].left(eq).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

bool breaksLine(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0) || c == QChar(0x2028) ||
            c == QChar(0x2029) || c == QChar(0x85))
            return true;
    return false;
}

bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (breaksLine(key) || breaksLine(value) || breaksLine(section))
        return false;
    bool ok = true;
    IniEncoding encoding = IniEncoding::Gb18030;
    QStringList lines = QFileInfo::exists(file) ? readLines(file, &ok, &encoding) : QStringList();
    // Without this stop an unreadable file would be replaced by one holding just the new entry.
    if (!ok)
        return false;
    // The key is trimmed but the value is kept as given, blanks included.
    const QString entry = key.trimmed() + QLatin1Char('=') + value;
    int end = 0;
    int start = findSection(lines, section, &end);
    if (start < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return writeLines(file, lines, encoding);
    }
    const int at = findKey(lines, start, end, key);
    if (at >= 0) {
        lines[at] = entry;
    } else {
        // Steps back over blank lines so the entry joins its section and the gap before the next
        // header stays. With "[A]", "x=1", "", "[B]", end is 3 and the entry goes in at 2. start
        // is the limit, so it never lands above its header.
        int insertAt = end;
        while (insertAt > start && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, entry);
    }
    return writeLines(file, lines, encoding);
}

bool RemoveProfileKey(const QString& file, const QString& section, const QString& key)
{
    if (!QFileInfo::exists(file))
        return true;
    bool ok = true;
    IniEncoding encoding = IniEncoding::Gb18030;
    QStringList lines = readLines(file, &ok, &encoding);
    if (!ok)
        return false;
    int end = 0;
    const int start = findSection(lines, section, &end);
    if (start < 0)
        return true;
    const int at = findKey(lines, start, end, key);
    if (at < 0)
        return true;
    // Removes the first match alone; a duplicate further down stays.
    lines.removeAt(at);
    return writeLines(file, lines, encoding);
}

}  // namespace cc
