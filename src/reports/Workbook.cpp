/*
 * Collects text and number cells, merged areas and row fonts in lists, and turns them into an
 * .xlsx file with libxlsxwriter when save() runs. Nothing touches the disk before that, so the
 * content calls may come in whatever order suits the caller. save() sizes the columns from the
 * collected texts, writes to a temporary file beside the target and renames it into place. Whether
 * showFile() opens anything hangs on one switch shared by the whole process.
 */
#include "reports/Workbook.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>

namespace cc {

namespace {
bool showFiles = true;

// Display width of a text: CJK and other wide characters count two.
double displayWidth(const QString& text)
{
    double w = 0;
    // Counts UTF-16 units, those from 0x1100 up as two: 合计A gives 2 + 2 + 1 = 5.
    for (const QChar c : text)
        w += c.unicode() >= 0x1100 ? 2 : 1;
    return w;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 measures as 0.3, not as a
// seventeen-digit text that would widen the column.
QString numberText(double v) { return QString::number(v, 'g', 15); }
}  // namespace

void Workbook::text(int row, int col, const QString& value) { cells_ << Cell{row, col, value}; }

// The value is held as a double, and save() relies on that type to write a number cell instead of
// a string.
void Workbook::number(int row, int col, double value) { cells_ << Cell{row, col, value}; }

void Workbook::merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& value)
{
    merges_ << Merge{firstRow, firstCol, lastRow, lastCol, value};
}

void Workbook::rowFont(int row, const QString& font, double points, bool bold, bool underline)
{
    rowFonts_ << RowFont{row, font, points, bold, underline};
}

double Workbook::columnWidth(int col) const
{
    double widest = 0;
    for (const Cell& c : cells_)
        if (c.col == col)
            widest = std::max(widest, displayWidth(c.value.typeId() == QMetaType::Double ? numberText(c.value.toDouble())
                                                                                          : c.value.toString()));
    // An area over several cells is passed over, so a long title does not stretch its first
    // column.
    for (const Merge& m : merges_)
        if (m.r1 == m.r2 && m.c1 == m.c2 && m.c1 == col)
            widest = std::max(widest, displayWidth(m.value));
    // Two characters of margin; a column without texts therefore still gets width 2.
    return widest + 2;
}

bool Workbook::save(const QString& path, QString* error) const
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()) || !QFileInfo(info.absolutePath()).isDir())
        return fail(QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(info.absolutePath()));
    // The temporary file sits in the target's own folder, so the final rename stays on one volume.
    const QString temp = info.absolutePath() + QStringLiteral("/.~") + info.fileName() + QStringLiteral(".tmp");
    QFile::remove(temp);

    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb)
        return fail(QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet_.toUtf8().constData());

    lxw_format* mergeFormat = workbook_add_format(wb);
    format_set_align(mergeFormat, LXW_ALIGN_VERTICAL_CENTER);

    int lastCol = 0;
    for (const Cell& c : cells_)
        lastCol = std::max(lastCol, c.col);
    for (const Merge& m : merges_)
        lastCol = std::max(lastCol, m.c2);
    // Each call of columnWidth() scans the whole cell list, so this costs columns times cells.
    for (int col = 0; col <= lastCol; ++col)
        worksheet_set_column(ws, col, col, columnWidth(col), nullptr);

    // Row fonts apply to the row's cells too (the merged title).
    lxw_format* rowFormat = nullptr;
    int fontRow = -1;
    for (const RowFont& f : rowFonts_) {
        rowFormat = workbook_add_format(wb);
        format_set_font_name(rowFormat, f.font.toUtf8().constData());
        format_set_font_size(rowFormat, f.points);
        if (f.bold)
            format_set_bold(rowFormat);
        if (f.underline)
            format_set_underline(rowFormat, LXW_UNDERLINE_SINGLE);
        format_set_font_color(rowFormat, LXW_COLOR_BLACK);
        format_set_align(rowFormat, LXW_ALIGN_VERTICAL_CENTER);
        // The height grows with the font from the 11-point default: 22 points give a row twice the
        // default height.
        worksheet_set_row(ws, f.row, LXW_DEF_ROW_HEIGHT * f.points / 11.0, rowFormat);
        fontRow = f.row;
    }
    for (const Merge& m : merges_) {
        const QByteArray v = m.value.toUtf8();
        worksheet_merge_range(ws, m.r1, m.c1, m.r2, m.c2, v.constData(),
                              m.r1 == fontRow && rowFormat ? rowFormat : mergeFormat);
    }
    // Cells come after the merges because a merge fills its whole area; a cell written later at
    // the same place replaces that content.
    for (const Cell& c : cells_) {
        lxw_format* f = c.row == fontRow ? rowFormat : nullptr;
        if (c.value.typeId() == QMetaType::Double)
            worksheet_write_number(ws, c.row, c.col, c.value.toDouble(), f);
        else
            worksheet_write_string(ws, c.row, c.col, c.value.toString().toUtf8().constData(), f);
    }
    if (centred_) {
        worksheet_center_horizontally(ws);
        worksheet_center_vertically(ws);
    }
    if (gridlines_)
        worksheet_gridlines(ws, LXW_SHOW_PRINT_GRIDLINES);

    // Closing is what writes the file, and it frees the workbook even on failure, so wb must not
    // be used from here on.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        QFile::remove(temp);
        return fail(QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path));
    }
    // QFile::rename does not overwrite, so the old file has to go first. If it cannot be removed,
    // the rename fails too and the temporary file is deleted.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return fail(QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path));
    }
    return true;
}

void Workbook::showFile(const QString& path)
{
    if (showFiles)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Workbook::setShowFiles(bool on) { showFiles = on; }

}  // namespace cc
