/*
 * Turns a stored rule into rich text. ruleHtml() tests for the RTF opening first, then lets text
 * that Qt takes for rich text through unchanged, and escapes what is left as plain text.
 * rtfToPlainText() walks the RTF once, counting braces so that whole groups can be left out, and
 * its result is escaped like plain text.
 */
#include "masterdata/RuleText.h"

#include <QTextDocument>

#include "core/Ini.h"

namespace cc::masterdata {

bool isRtf(const QString& stored) { return stored.trimmed().startsWith(QStringLiteral("{\\rtf")); }

QString rtfToPlainText(const QString& rtf)
{
    QString out;
    QByteArray pending;  // \'hh bytes, decoded together (a Chinese character is two)
    auto flush = [&] {
        if (!pending.isEmpty())
            out += fromCp936(pending);
        pending.clear();
    };
    // Groups whose text is no part of the document.
    static const QStringList skipped{QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
                                     QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict")};
    int depth = 0;
    // The brace depth of the group being left out, or -1 while text is kept; the closing brace at
    // that depth ends the skipping.
    int skipDepth = -1;
    const int n = rtf.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
            if (skipDepth < 0 && i + 2 < n && rtf.at(i + 1) == QLatin1Char('\\') && rtf.at(i + 2) == QLatin1Char('*'))
                skipDepth = depth;
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        // Raw line breaks in RTF source carry no meaning; a break in the text comes from a control
        // word.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c != QLatin1Char('\\')) {
            if (skipDepth < 0) {
                // Bytes gathered before this character are decoded first, or the text would come
                // out in the wrong order.
                flush();
                out += c;
            }
            continue;
        }
        if (i + 1 >= n)
            break;
        const QChar next = rtf.at(i + 1);
        if (next == QLatin1Char('\'') && i + 3 < n) {
            if (skipDepth < 0)
                pending += char(rtf.mid(i + 2, 2).toInt(nullptr, 16));
            // Lands on the second hex digit, and the loop's own step moves past it.
            i += 3;
            continue;
        }
        if (!next.isLetter()) {  // \\ \{ \} and other control symbols
            if (skipDepth < 0 && (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}'))) {
                flush();
                out += next;
            }
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && rtf.at(j).isLetter() && rtf.at(j).unicode() < 128)
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        int k = j;
        if (k < n && rtf.at(k) == QLatin1Char('-'))
            ++k;
        while (k < n && rtf.at(k).isDigit())
            ++k;
        const QString param = rtf.mid(j, k - j);
        if (k < n && rtf.at(k) == QLatin1Char(' '))
            ++k;
        // i rests on the last character used, including one space that only ends the control word:
        // after "\par Text" the scan goes on at T.
        i = k - 1;
        if (skipped.contains(word))
            skipDepth = depth;
        if (skipDepth >= 0)
            continue;
        flush();
        if (word == QStringLiteral("par") || word == QStringLiteral("line"))
            out += QLatin1Char('\n');
        else if (word == QStringLiteral("tab"))
            out += QLatin1Char('\t');
        else if (word == QStringLiteral("u")) {
            // RTF writes the code as a signed 16-bit number, so -28672 wraps to 36864 here, while
            // 20013 stays as it is.
            out += QChar(ushort(param.toShort()));
            // The one-character stand-in for readers without Unicode follows.
            if (i + 1 < n && rtf.at(i + 1) != QLatin1Char('\\') && rtf.at(i + 1) != QLatin1Char('{') &&
                rtf.at(i + 1) != QLatin1Char('}'))
                ++i;
        }
    }
    flush();
    return out.trimmed();
}

QString ruleHtml(const QString& stored)
{
    if (isRtf(stored))
        return QString(rtfToPlainText(stored).toHtmlEscaped()).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (Qt::mightBeRichText(stored))
        return stored;
    return QString(stored.toHtmlEscaped()).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

}  // namespace cc::masterdata
