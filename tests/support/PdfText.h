#pragma once
// Printed output read back: the pages of a PDF file through Qt's PDF module.

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace testing {

struct PdfPage {
    QString text;          // the page's text as a reader extracts it
    QList<QRectF> boxes;   // where its text runs stand, in points from the top left
    // The runs of text in reading order, each in comparable form (see
    // comparable): a cell's line, a word of a paragraph.
    QStringList runs;

    // True when text, in comparable form, is printed on the page: as one run
    // or as runs that follow each other in reading order (a cell's wrapped
    // lines, read between the lines of the cells beside it).
    bool holds(const QString& text) const;
};

// Every page of the file as Qt's PDF reader gives it; empty when it cannot be read.
QList<PdfPage> readPdf(const QString& file);
// Every page of the file as Poppler's pdftotext gives it (no boxes); empty
// when it cannot be read.
QList<PdfPage> readPdfWithPoppler(const QString& file);

// The sizes in pixels of the pictures the file holds, each size once.
QList<QSize> pdfPictureSizes(const QString& file);

// A text as printed text is compared: exactly as a reader gives it, without
// blanks and line breaks (a reader puts blanks and breaks between the runs
// as it sees fit) and without the marks a document's own text has for its
// pictures.
QString comparable(const QString& text);

}  // namespace testing
