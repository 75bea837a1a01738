/*
 * Reads text and picture sizes back out of a PDF. Two separate readers fill the same PdfPage: each
 * splits the page's text at whitespace and puts the pieces through comparable(), and
 * PdfPage::holds() searches them, so the text it is given has to be in that form too. A file that
 * cannot be read gives an empty list, not an error.
 */
#include "support/PdfText.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPolygonF>
#include <QProcess>
#include <QRegularExpression>

namespace testing {

QString comparable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace() && c != QChar::ObjectReplacementCharacter)
            out += c;
    return out;
}

bool PdfPage::holds(const QString& text) const
{
    if (text.isEmpty())
        return true;
    const QStringView t(text);
    // Starts at each run that begins the text and walks on, skipping runs that do not fit. For
    // "ABCD" and the runs "AB", "X", "CD", the position goes to 2, stays there at "X" and reaches
    // 4, the full length.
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

QList<PdfPage> readPdfWithPoppler(const QString& file)
{
    QProcess p;
    // In the order the text was drawn: a wrapped line of a centred paragraph
    // stays in its place.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // A missing pdftotext ends here as well, so callers cannot tell it from an unreadable file.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    // Each page ends in a form feed: "A\fB\f" splits into "A", "B" and an empty rest that is no
    // page.
    QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty())
        texts.removeLast();  // after the last page's form feed
    QList<PdfPage> pages;
    for (const QString& text : texts) {
        PdfPage page;
        page.text = text;
        for (const QString& run : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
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
    // Matches just these keys in this order, in dictionaries that are not compressed.
    static const QRegularExpression image(
        QStringLiteral("/Subtype\\s*/Image\\s*/Width\\s*(\\d+)\\s*/Height\\s*(\\d+)"));
    QList<QSize> sizes;
    // Latin-1 turns each byte into one character, so binary data between the dictionaries does no
    // harm.
    for (auto it = image.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
        if (!sizes.contains(size))
            sizes << size;
    }
    return sizes;
}

}  // namespace testing
