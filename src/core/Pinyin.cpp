#include "core/Pinyin.h"

#include <QList>
#include <array>

#include "core/Ini.h"

namespace ModTow {

namespace {

struct Boundary {
    quint16 code;  // first GB2312 code of the letter's range
    char letter;
};

// GB2312 level 1 is ordered by pinyin; each letter starts at its first character.
constexpr std::array<Boundary, 23> Boundaries{{
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
}};

// The character's code in code page 936: a byte value, or its two bytes as
// one unsigned number; a character the code page cannot hold counts as "?".
int codeOf(const QString& ch)
{
    const QByteArray b = cc::toCp936(ch);
    if (b.size() == 1)
        return static_cast<unsigned char>(b[0]);
    if (b.size() == 2)
        return (static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1]);
    return '?';
}

QChar initialOf(int code)
{
    if (code > 0xFF) {
        if (code < Boundaries.front().code)
            return QLatin1Char('*');  // symbols, punctuation, extension below level 1
        char letter = 'A';
        for (const Boundary& b : Boundaries)
            if (b.code <= code)
                letter = b.letter;
        return QLatin1Char(letter);
    }
    const bool kept = (code >= 45 && code <= 57) || (code >= 65 && code <= 91) || (code >= 97 && code <= 123);
    return kept ? QChar(code) : QLatin1Char('*');
}

}  // namespace

QString PinyinInitials(const QString& text)
{
    QString out;
    for (const uint cp : text.toUcs4())
        out += initialOf(codeOf(QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1)));
    return out;
}

}  // namespace ModTow
