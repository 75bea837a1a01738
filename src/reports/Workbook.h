#pragma once
// Excel workbooks (.xlsx) the program writes for the user: one sheet of text
// and number cells, merged areas, a styled title row, page setup. The file is
// written under a temporary name and moved into place, its folder made when
// missing; the user then sees it in the desktop's default program.
//
//     cc::Workbook book(QStringLiteral("Sheet1"));
//     book.merge(0, 0, 0, 11, QStringLiteral("海运出口委托书"));
//     book.number(4, 1, 10);
//     if (!book.save(path, &error)) ...

#include <QList>
#include <QString>
#include <QVariant>

namespace cc {

class Workbook {
public:
    explicit Workbook(QString sheetName) : sheet_(std::move(sheetName)) {}

    // Cells by 0-based row and column.
    void text(int row, int col, const QString& value);
    void number(int row, int col, double value);
    // A merged area holding a text: vertically centred, horizontally by its
    // content, no wrap.
    void merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& value);
    // The font of a whole row (the title): name, points, bold and underlined.
    void rowFont(int row, const QString& font, double points, bool bold, bool underline);
    void centreOnPage(bool on = true) { centred_ = on; }
    void printGridlines(bool on = true) { gridlines_ = on; }

    // Estimated width of a column in characters: its widest single cell text
    // (CJK characters count two; merged cells do not count).
    double columnWidth(int col) const;

    // Writes the workbook; false with the reason when it could not be written
    // (nothing is left at the path then).
    bool save(const QString& path, QString* error = nullptr) const;

    // Shows a written file in the desktop's default program (no shell). Off
    // in tests.
    static void showFile(const QString& path);
    static void setShowFiles(bool on);

private:
    struct Cell {
        int row, col;
        QVariant value;  // QString or double
    };
    struct Merge {
        int r1, c1, r2, c2;
        QString value;
    };
    struct RowFont {
        int row;
        QString font;
        double points;
        bool bold, underline;
    };
    QString sheet_;
    QList<Cell> cells_;
    QList<Merge> merges_;
    QList<RowFont> rowFonts_;
    bool centred_ = false;
    bool gridlines_ = false;
};

}  // namespace cc
