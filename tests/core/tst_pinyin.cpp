// Pinyin initials of names (engine-independent): level-1 ranges, the
// characters on both sides of every letter boundary, level-2 and extension
// characters, and the signs that pass through or become "*".
#include <QtTest>

#include "core/Ini.h"
#include "core/Pinyin.h"

namespace {
// Builds the character of a two-byte code, high byte first: 0xB0C5 becomes the bytes B0 C5.
// Encoding the result back must give the same bytes; otherwise the code has no character and
// qFatal ends the whole run, so a mistyped code cannot pass as an ordinary row.
QString gb(quint16 code)
{
    QByteArray b;
    b.append(char(code >> 8)).append(char(code & 0xFF));
    const QString ch = cc::fromCp936(b);
    if (cc::toCp936(ch) != b)
        qFatal("code %x is no character of code page 936", code);
    return ch;
}
}  // namespace

// Runs ModTow::PinyinInitials over one table: rows written by hand first, then two generated rows
// for each letter boundary.
class TestPinyin : public QObject {
    Q_OBJECT
private slots:
    void initials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("仓库") << QStringLiteral("仓库") << QStringLiteral("CK");
        QTest::newRow("布料") << QStringLiteral("布料") << QStringLiteral("BL");
        QTest::newRow("A型") << QStringLiteral("A型") << QStringLiteral("AX");
        QTest::newRow("3号") << QStringLiteral("3号") << QStringLiteral("3H");
        QTest::newRow("blank") << QStringLiteral(" ") << QStringLiteral("*");
        QTest::newRow("parenthesis") << QStringLiteral("(") << QStringLiteral("*");
        QTest::newRow("underscore") << QStringLiteral("_") << QStringLiteral("*");
        QTest::newRow("kept signs") << QStringLiteral("-./09AZ[az{") << QStringLiteral("-./09AZ[az{");
        QTest::newRow("other signs") << QStringLiteral(",:@`|}~") << QStringLiteral("*******");
        QTest::newRow("small letters stay") << QStringLiteral("abc张") << QStringLiteral("abcZ");
        QTest::newRow("啊") << QStringLiteral("啊") << QStringLiteral("A");
        QTest::newRow("before 啊") << gb(0xB0A0) << QStringLiteral("*");
        QTest::newRow("匝") << QStringLiteral("匝") << QStringLiteral("Z");
        QTest::newRow("last of level 1") << gb(0xD7F9) << QStringLiteral("Z");
        // Past the last boundary the code alone decides: 鑫 is read xin, yet the expected letter is
        // Z, as for the other codes above level 1 in these rows.
        QTest::newRow("level 2 鑫") << QStringLiteral("鑫") << QStringLiteral("Z");
        QTest::newRow("level 2 first") << gb(0xD8A1) << QStringLiteral("Z");
        QTest::newRow("extension above") << gb(0xFE50) << QStringLiteral("Z");
        QTest::newRow("extension below") << gb(0x8140) << QStringLiteral("*");
        QTest::newRow("full-width comma") << QStringLiteral("，") << QStringLiteral("*");
        QTest::newRow("full-width letter") << QStringLiteral("Ａ") << QStringLiteral("*");
        // This character takes two UTF-16 units in a QString but must give a single "*".
        QTest::newRow("outside code page") << QString::fromUcs4(U"\U0001F600") << QStringLiteral("*");
        QTest::newRow("empty") << QString() << QString();

        // Both sides of every boundary: the character before a letter's first
        // character still takes the letter before it.
        const QList<QPair<quint16, char>> bounds{
            {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'}, {0xB8C1, 'G'},
            {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'}, {0xC4C3, 'N'},
            {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'}, {0xCBFA, 'T'},
            {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'}};
        // Codes below the first boundary, from 啊 on, belong to A. The list must stay in ascending
        // order, because each letter's predecessor is taken from the entry before it. I, U and V
        // are absent, as no pinyin syllable begins with them.
        char previous = 'A';
        for (const auto& [code, letter] : bounds) {
            QTest::newRow(qPrintable(QStringLiteral("at %1").arg(QLatin1Char(letter))))
                << gb(code) << QString(QLatin1Char(letter));
            QTest::newRow(qPrintable(QStringLiteral("before %1").arg(QLatin1Char(letter))))
                << gb(code - 1) << QString(QLatin1Char(previous));
            // Moves on only after both rows are added, since the "before" row needs the old
            // letter.
            previous = letter;
        }
    }

    void initials()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ModTow::PinyinInitials(text), expected);
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
