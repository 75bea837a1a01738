#include "support/PdfText.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPolygonF>
#include <QRawFont>
#include <QRegularExpression>

namespace testing {

namespace {

// Radical → the ideograph drawn with the same glyph in the report font.
const QHash<char16_t, char16_t>& radicals()
{
    static const QHash<char16_t, char16_t> map = [] {
        QHash<char16_t, char16_t> m;
        const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("宋体")), QFontDatabase::SimplifiedChinese);
        if (!font.isValid())
            return m;
        QString ideographs;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(c);
        const QList<quint32> glyphs = font.glyphIndexesForString(ideographs);
        QHash<quint32, char16_t> byGlyph;
        for (int i = 0; i < glyphs.size(); ++i)
            if (glyphs.at(i) != 0 && !byGlyph.contains(glyphs.at(i)))
                byGlyph.insert(glyphs.at(i), ideographs.at(i).unicode());
        for (char16_t r = 0x2E80; r <= 0x2FDF; ++r) {
            const QList<quint32> g = font.glyphIndexesForString(QString(QChar(r)));
            if (!g.isEmpty() && byGlyph.contains(g.first()))
                m.insert(r, byGlyph.value(g.first()));
        }
        return m;
    }();
    return map;
}

}  // namespace

QString comparable(const QString& text)
{
    const QString normal = text.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(normal.size());
    for (const QChar c : normal) {
        if (c.isSpace() || c == QChar::ObjectReplacementCharacter)
            continue;
        out += QChar(radicals().value(c.unicode(), c.unicode()));
    }
    return out;
}

bool PdfPage::holds(const QString& text) const
{
    if (text.isEmpty())
        return true;
    const QStringView t(text);
    for (int start = 0; start < runs.size(); ++start) {
        if (!t.startsWith(runs.at(start)) || runs.at(start).isEmpty())
            continue;
        qsizetype pos = runs.at(start).size();
        for (int r = start + 1; r < runs.size() && pos < t.size(); ++r)
            if (!runs.at(r).isEmpty() && t.mid(pos).startsWith(runs.at(r)))
                pos += runs.at(r).size();
        if (pos == t.size())
            return true;
    }
    // A run may hold more than the text (two cells read as one word).
    return comparable(this->text).contains(text);
}

QList<PdfPage> readPdf(const QString& file)
{
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None)
        return {};
    QList<PdfPage> pages;
    for (int i = 0; i < pdf.pageCount(); ++i) {
        const QPdfSelection all = pdf.getAllText(i);
        PdfPage page;
        page.text = all.text();
        for (const QPolygonF& p : all.bounds())
            page.boxes << p.boundingRect();
        for (const QString& run : page.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            page.runs << comparable(run);
        pages << page;
    }
    return pages;
}

QList<QSize> pdfPictureSizes(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression image(
        QStringLiteral("/Subtype\\s*/Image\\s*/Width\\s*(\\d+)\\s*/Height\\s*(\\d+)"));
    QList<QSize> sizes;
    for (auto it = image.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
        if (!sizes.contains(size))
            sizes << size;
    }
    return sizes;
}

}  // namespace testing
