#include "reports/ReportLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include <kainjow/mustache.hpp>

#include "core/Clock.h"
#include "core/Ini.h"
#include "core/Numbers.h"
#include "core/Values.h"
#include "datacontrols/Ui.h"

namespace cc::report {

namespace mus = kainjow::mustache;

namespace {

// The engine lays pages out at 96 units per inch and scales to the device.
constexpr double LayoutDpi = 96.0;

double mmToPx(double mm) { return mm * LayoutDpi / 25.4; }

// Measuring device for every text document: fixed resolution, so pages
// break the same way on screen, on paper and in tests.
QPaintDevice* measureDevice()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(LayoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &image;
}

const QStringList TemplateSections{QStringLiteral("page-header"), QStringLiteral("report-header"),
                                   QStringLiteral("report-footer"), QStringLiteral("page-footer")};

bool parseBool(const QString& v, bool* ok)
{
    const QString t = v.trimmed().toLower();
    *ok = true;
    if (t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("true") || t == QStringLiteral("是"))
        return true;
    if (t == QLatin1String("no") || t == QLatin1String("0") || t == QLatin1String("false") || t == QStringLiteral("否"))
        return false;
    *ok = false;
    return false;
}

double toNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString: return num::val(v.toString());
    case QMetaType::QByteArray: return num::val(QString::fromUtf8(v.toByteArray()));
    default: return v.toDouble();
    }
}

// Decimals of a value as the program shows it (0.25 has 2), at most 10.
int decimalsOf(double value)
{
    const QString shown = num::show(value);
    if (shown.contains(QLatin1Char('E')))
        return 10;
    const int dot = shown.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : qMin(int(shown.size()) - dot - 1, 10);
}

mus::data toData(const QVariant& v)
{
    if (v.typeId() == QMetaType::QVariantMap) {
        mus::data obj{mus::data::type::object};
        const QVariantMap m = v.toMap();
        for (auto it = m.constBegin(); it != m.constEnd(); ++it)
            obj.set(it.key().toStdString(), toData(it.value()));
        return obj;
    }
    if (v.typeId() == QMetaType::QVariantList) {
        mus::data list{mus::data::type::list};
        for (const QVariant& e : v.toList())
            list.push_back(toData(e));
        return list;
    }
    if (v.typeId() == QMetaType::Bool)
        return mus::data(v.toBool());
    return mus::data(v.toString().toStdString());
}

}  // namespace

// ---------------------------------------------------------------- values

QString formatValue(const QVariant& value, const QString& format)
{
    // Reports print values as the lists show them: one rule for both.
    return values::reportText(value, format);
}

// ---------------------------------------------------------------- layout file

QPageLayout Layout::pageLayout() const
{
    return QPageLayout(pageSize, orientation, marginsMm, QPageLayout::Millimeter);
}

Layout Layout::parse(const QString& text, QString* error)
{
    Layout l;
    QString section;
    QStringList templateLines;
    QString err;
    auto fail = [&](int line, const QString& what) {
        if (err.isEmpty())
            err = QStringLiteral("第 %1 行：%2").arg(line).arg(what);
    };
    auto closeTemplate = [&] {
        if (!TemplateSections.contains(section))
            return;
        while (!templateLines.isEmpty() && templateLines.last().trimmed().isEmpty())
            templateLines.removeLast();
        const QString body = templateLines.join(QLatin1Char('\n'));
        if (section == QLatin1String("page-header"))
            l.pageHeader = body;
        else if (section == QLatin1String("report-header"))
            l.reportHeader = body;
        else if (section == QLatin1String("report-footer"))
            l.reportFooter = body;
        else
            l.pageFooter = body;
        templateLines.clear();
    };

    static const QRegularExpression sectionLine(QStringLiteral("^\\[([a-z-]+)\\]\\s*$"));
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString& line = lines.at(i);
        const auto m = sectionLine.match(line.trimmed());
        if (m.hasMatch() && (m.captured(1) == QLatin1String("report") || m.captured(1) == QLatin1String("columns") ||
                             TemplateSections.contains(m.captured(1)))) {
            closeTemplate();
            section = m.captured(1);
            continue;
        }
        if (TemplateSections.contains(section)) {
            templateLines << line;
            continue;
        }
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (section.isEmpty()) {
            fail(lineNo, QStringLiteral("段落标题（如 [report]）之前不能有内容"));
            continue;
        }
        if (section == QLatin1String("report")) {
            const int eq = t.indexOf(QLatin1Char('='));
            if (eq <= 0) {
                fail(lineNo, QStringLiteral("应为“名称 = 值”"));
                continue;
            }
            const QString key = t.left(eq).trimmed().toLower();
            const QString value = t.mid(eq + 1).trimmed();
            bool ok = true;
            if (key == QLatin1String("title")) {
                l.title = value;
            } else if (key == QLatin1String("paper")) {
                const QString v = value.toUpper();
                if (v == QLatin1String("A4"))
                    l.pageSize = QPageSize(QPageSize::A4);
                else if (v == QLatin1String("A5"))
                    l.pageSize = QPageSize(QPageSize::A5);
                else if (v == QLatin1String("A3"))
                    l.pageSize = QPageSize(QPageSize::A3);
                else if (v == QLatin1String("B5"))
                    l.pageSize = QPageSize(QPageSize::B5);
                else if (v == QLatin1String("LETTER"))
                    l.pageSize = QPageSize(QPageSize::Letter);
                else {
                    const QStringList wh = value.split(QLatin1Char('x'));
                    const double w = wh.value(0).toDouble(&ok);
                    bool okH = false;
                    const double h = wh.value(1).toDouble(&okH);
                    ok = ok && okH && wh.size() == 2 && w > 20 && h > 20;
                    if (ok)
                        l.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter);
                }
            } else if (key == QLatin1String("orientation")) {
                if (value == QLatin1String("portrait") || value == QStringLiteral("纵向"))
                    l.orientation = QPageLayout::Portrait;
                else if (value == QLatin1String("landscape") || value == QStringLiteral("横向"))
                    l.orientation = QPageLayout::Landscape;
                else
                    ok = false;
            } else if (key == QLatin1String("margins")) {
                const QStringList parts = value.split(QLatin1Char(','));
                QList<double> mm;
                for (const QString& p : parts) {
                    bool okP = false;
                    mm << p.trimmed().toDouble(&okP);
                    ok = ok && okP && mm.last() >= 0;
                }
                if (ok && mm.size() == 1)
                    l.marginsMm = QMarginsF(mm[0], mm[0], mm[0], mm[0]);
                else if (ok && mm.size() == 4)
                    l.marginsMm = QMarginsF(mm[0], mm[1], mm[2], mm[3]);
                else
                    ok = false;
            } else if (key == QLatin1String("font")) {
                l.fontFamily = value;
            } else if (key == QLatin1String("size")) {
                l.fontSize = value.toDouble(&ok);
                ok = ok && l.fontSize > 0;
            } else if (key == QLatin1String("rows")) {
                l.rowsPerPage = value.toInt(&ok);
                ok = ok && l.rowsPerPage >= 0;
            } else if (key == QLatin1String("border")) {
                l.border = parseBool(value, &ok);
            } else if (key == QLatin1String("totals")) {
                l.totalsCaption = value;
            } else {
                fail(lineNo, QStringLiteral("未知的设置“%1”").arg(t.left(eq).trimmed()));
                continue;
            }
            if (!ok)
                fail(lineNo, QStringLiteral("“%1”的值无效：%2").arg(t.left(eq).trimmed(), value));
            continue;
        }
        // [columns]: field | caption | width mm | format | align | total
        const QStringList parts = t.split(QLatin1Char('|'));
        LayoutColumn c;
        c.field = parts.value(0).trimmed();
        if (c.field.isEmpty()) {
            fail(lineNo, QStringLiteral("缺少列名"));
            continue;
        }
        c.caption = parts.size() > 1 && !parts.at(1).trimmed().isEmpty() ? parts.at(1).trimmed() : c.field;
        if (parts.size() > 2 && !parts.at(2).trimmed().isEmpty()) {
            bool ok = false;
            c.widthMm = parts.at(2).trimmed().toDouble(&ok);
            if (!ok || c.widthMm <= 0) {
                fail(lineNo, QStringLiteral("列宽无效：%1").arg(parts.at(2).trimmed()));
                continue;
            }
        }
        c.format = parts.value(3).trimmed();
        const QString align = parts.value(4).trimmed().toLower();
        if (align.isEmpty() || align == QLatin1String("left") || align == QStringLiteral("左"))
            c.align = Qt::AlignLeft;
        else if (align == QLatin1String("right") || align == QStringLiteral("右"))
            c.align = Qt::AlignRight;
        else if (align == QLatin1String("center") || align == QStringLiteral("中"))
            c.align = Qt::AlignHCenter;
        else {
            fail(lineNo, QStringLiteral("对齐方式无效：%1").arg(parts.value(4).trimmed()));
            continue;
        }
        const QString total = parts.value(5).trimmed().toLower();
        if (total == QLatin1String("sum") || total == QStringLiteral("合计"))
            c.total = true;
        else if (!total.isEmpty()) {
            fail(lineNo, QStringLiteral("合计方式无效：%1").arg(parts.value(5).trimmed()));
            continue;
        }
        if (parts.size() > 6) {
            fail(lineNo, QStringLiteral("列的定义最多六项"));
            continue;
        }
        l.columns << c;
    }
    closeTemplate();

    // Templates that the mustache library cannot read are a fault of the file.
    for (const QString* tmpl : {&l.pageHeader, &l.reportHeader, &l.reportFooter, &l.pageFooter}) {
        mus::mustache m{tmpl->toStdString()};
        if (!m.is_valid() && err.isEmpty())
            err = QString::fromStdString(m.error_message());
    }
    if (error)
        *error = err;
    return err.isEmpty() ? l : Layout{};
}

Layout Layout::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("找不到报表格式文件：") + path;
        return {};
    }
    QString err;
    Layout l = parse(QString::fromUtf8(f.readAll()), &err);
    if (error)
        *error = err.isEmpty() ? QString() : path + QStringLiteral("\n") + err;
    return l;
}

// ---------------------------------------------------------------- document

struct Document::Page {
    QList<int> rows;
    bool table = false;
    bool totals = false;
    bool first = false;
    bool last = false;
    std::unique_ptr<QTextDocument> header, body, footer;
};

Document::Document(Layout layout, const ResultSet& rows, const QVariantMap& fields)
    : layout_(std::move(layout)), fields_(fields)
{
    build(rows);
}

Document::~Document() = default;

std::unique_ptr<QTextDocument> Document::textDocument(const QString& html) const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(measureDevice());
    doc->setDefaultFont(ui::font(layout_.fontFamily, layout_.fontSize));
    doc->setDocumentMargin(0);
    doc->setTextWidth(contentSize_.width());
    doc->setHtml(html);
    return doc;
}

double Document::height(const QString& html) const
{
    if (html.trimmed().isEmpty())
        return 0;
    return textDocument(html)->size().height();
}

QString Document::renderTemplate(const QString& tmpl, int page, int pages) const
{
    if (tmpl.trimmed().isEmpty())
        return {};
    QVariantMap ctx = fields_;
    auto put = [&](const QString& key, const QVariant& v) {
        if (!ctx.contains(key))
            ctx.insert(key, v);
    };
    put(QStringLiteral("title"), layout_.title);
    put(QStringLiteral("today"), clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    put(QStringLiteral("todayLong"), clock::today().toString(QStringLiteral("yyyy年M月d日")));
    const QString ini = setupIniPath();
    put(QStringLiteral("firm"), PathExists(ini) ? ReadIni(ini, QStringLiteral("CompanyName")) : QString());
    put(QStringLiteral("firmAddress"), PathExists(ini) ? ReadIni(ini, QStringLiteral("CompanyAddress")) : QString());
    put(QStringLiteral("count"), QString::number(rowMaps_.size()));
    ctx.insert(QStringLiteral("page"), QString::number(page));
    ctx.insert(QStringLiteral("pages"), QString::number(pages));
    QVariantList rows;
    for (const QVariantMap& r : rowMaps_)
        rows << r;
    put(QStringLiteral("rows"), rows);
    put(QStringLiteral("first"), rowMaps_.isEmpty() ? QVariantMap() : rowMaps_.first());
    QVariantMap totals;
    for (int c = 0; c < layout_.columns.size(); ++c)
        if (layout_.columns.at(c).total)
            totals.insert(layout_.columns.at(c).field, totals_.at(c));
    put(QStringLiteral("totals"), totals);

    mus::mustache m{tmpl.toStdString()};
    const std::string out = m.render(toData(ctx));
    if (!m.is_valid())
        return QString::fromStdString(m.error_message()).toHtmlEscaped();
    return QString::fromStdString(out);
}

QString Document::rowHtml(int row) const
{
    QString html = QStringLiteral("<tr>");
    const QStringList& cells = cells_.at(row);
    for (int c = 0; c < layout_.columns.size(); ++c) {
        const LayoutColumn& col = layout_.columns.at(c);
        const char* align = col.align == Qt::AlignRight ? "right" : col.align == Qt::AlignHCenter ? "center" : "left";
        html += QStringLiteral("<td width=\"%1\" align=\"%2\">%3</td>")
                    .arg(qRound(mmToPx(col.widthMm)))
                    .arg(QLatin1String(align), cells.at(c).toHtmlEscaped());
    }
    return html + QStringLiteral("</tr>");
}

QString Document::tableHtml(const QList<int>& rows, bool withTotals) const
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" border=\"%1\" "
                                  "style=\"border-collapse: collapse; border-color: black; border-style: solid;\">")
                       .arg(layout_.border ? 1 : 0);
    html += QStringLiteral("<tr>");
    for (const LayoutColumn& col : layout_.columns)
        html += QStringLiteral("<th width=\"%1\" align=\"center\">%2</th>")
                    .arg(qRound(mmToPx(col.widthMm)))
                    .arg(col.caption.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r : rows)
        html += rowHtml(r);
    if (withTotals) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < layout_.columns.size(); ++c) {
            const LayoutColumn& col = layout_.columns.at(c);
            QString text = totals_.at(c);
            if (c == 0 && !col.total)
                text = layout_.totalsCaption;
            const char* align = col.align == Qt::AlignRight ? "right" : col.align == Qt::AlignHCenter ? "center" : "left";
            html += QStringLiteral("<td width=\"%1\" align=\"%2\"><b>%3</b></td>")
                        .arg(qRound(mmToPx(col.widthMm)))
                        .arg(QLatin1String(align), text.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void Document::build(const ResultSet& rs)
{
    const int n = rs.RecordCount();
    const bool hasTable = !layout_.columns.isEmpty();
    bool hasTotals = false;

    // Cells as printed, the column totals, and the rows the templates see.
    QList<int> colIndex;
    for (const LayoutColumn& col : layout_.columns) {
        colIndex << rs.columnIndex(col.field);
        hasTotals = hasTotals || col.total;
    }
    QList<double> sums(layout_.columns.size(), 0.0);
    QList<int> decimals(layout_.columns.size(), 0);
    for (int r = 0; r < n; ++r) {
        const QVariantList& row = rs.rows().at(r);
        QStringList cells;
        for (int c = 0; c < layout_.columns.size(); ++c) {
            const QVariant v = colIndex.at(c) >= 0 ? row.value(colIndex.at(c)) : QVariant();
            cells << formatValue(v, layout_.columns.at(c).format);
            if (layout_.columns.at(c).total) {
                sums[c] += toNumber(v);
                decimals[c] = qMax(decimals[c], decimalsOf(toNumber(v)));
            }
        }
        cells_ << cells;
        QVariantMap map;
        for (int i = 0; i < rs.columns().size(); ++i) {
            QString key = rs.columns().at(i);
            QString format;
            for (const LayoutColumn& col : layout_.columns)
                if (col.field.compare(key, Qt::CaseInsensitive) == 0) {
                    key = col.field;
                    format = col.format;
                    break;
                }
            map.insert(key, formatValue(row.value(i), format));
        }
        rowMaps_ << map;
    }
    for (int c = 0; c < layout_.columns.size(); ++c) {
        const LayoutColumn& col = layout_.columns.at(c);
        // Amounts such as 0.1 are binary fractions: seventy of them add up to
        // 6.9999999999999; the total carries no more decimals than its values.
        sums[c] = QString::number(sums.at(c), 'f', decimals.at(c)).toDouble();
        totals_ << (col.total ? (col.format.isEmpty() || col.format.contains(QLatin1Char(':')) ? num::show(sums.at(c))
                                                                                               : num::format(sums.at(c), col.format))
                              : QString());
    }

    const QRectF paint = layout_.pageLayout().paintRect(QPageLayout::Point);
    contentSize_ = QSizeF(paint.width() * LayoutDpi / 72.0, paint.height() * LayoutDpi / 72.0);

    // Heights of the parts, measured once; rows are measured inside a table
    // with its heading so borders count as printed.
    const double headerH = height(renderTemplate(layout_.pageHeader, 1, 1));
    const double footerH = height(renderTemplate(layout_.pageFooter, 1, 1));
    const double reportHeaderH = height(renderTemplate(layout_.reportHeader, 1, 1));
    const double reportFooterH = height(renderTemplate(layout_.reportFooter, 1, 1));
    const double avail = contentSize_.height() - headerH - footerH;
    const double theadH = hasTable ? height(tableHtml({}, false)) : 0;
    const double totalsH = hasTable && hasTotals ? height(tableHtml({}, true)) - theadH : 0;

    QList<QList<int>> split{{}};
    double used = reportHeaderH + theadH;
    for (int r = 0; r < n && hasTable; ++r) {
        const double rowH = height(tableHtml({r}, false)) - theadH;
        QList<int>& cur = split.last();
        const bool full = (layout_.rowsPerPage > 0 && cur.size() >= layout_.rowsPerPage) ||
                          (!cur.isEmpty() && used + rowH > avail);
        if (full) {
            split.append(QList<int>{});
            used = theadH;
        }
        split.last() << r;
        used += rowH;
    }
    if (used + totalsH + reportFooterH > avail && !split.last().isEmpty())
        split.append(QList<int>{});

    // Lays out each page; a page that came out longer than measured gives
    // its last rows to the next page.
    for (int i = 0; i < split.size(); ++i) {
        for (;;) {
            const bool first = i == 0;
            const bool last = i == split.size() - 1;
            QString html;
            if (first)
                html += renderTemplate(layout_.reportHeader, 1, 1);
            if (hasTable && (!split.at(i).isEmpty() || (last && hasTotals) || (first && last)))
                html += tableHtml(split.at(i), last && hasTotals);
            if (last)
                html += renderTemplate(layout_.reportFooter, 1, 1);
            if (height(html) <= avail + 0.5 || split.at(i).size() <= 1)
                break;
            const int moved = split[i].takeLast();
            if (last)
                split.append(QList<int>{});
            split[i + 1].prepend(moved);
        }
    }

    const int pages = int(split.size());
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_shared<Page>();
        page->rows = split.at(i);
        page->first = i == 0;
        page->last = i == pages - 1;
        page->totals = page->last && hasTotals;
        page->table = hasTable && (!page->rows.isEmpty() || page->totals || (page->first && page->last));
        QString body;
        if (page->first)
            body += renderTemplate(layout_.reportHeader, i + 1, pages);
        if (page->table)
            body += tableHtml(page->rows, page->totals);
        if (page->last)
            body += renderTemplate(layout_.reportFooter, i + 1, pages);
        page->header = textDocument(renderTemplate(layout_.pageHeader, i + 1, pages));
        page->body = textDocument(body);
        page->footer = textDocument(renderTemplate(layout_.pageFooter, i + 1, pages));
        pages_ << page;
    }

    for (const QString* tmpl : {&layout_.pageHeader, &layout_.reportHeader, &layout_.reportFooter, &layout_.pageFooter}) {
        mus::mustache m{tmpl->toStdString()};
        if (!m.is_valid() && error_.isEmpty())
            error_ = QString::fromStdString(m.error_message());
    }
}

QStringList Document::pageTexts() const
{
    QStringList out;
    for (const auto& p : pages_) {
        QStringList parts;
        for (const QTextDocument* d : {p->header.get(), p->body.get(), p->footer.get()})
            if (!d->isEmpty())
                parts << d->toPlainText();
        out << parts.join(QLatin1Char('\n'));
    }
    return out;
}

bool Document::print(QPagedPaintDevice* device) const
{
    device->setPageLayout(layout_.pageLayout());
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const double sx = device->logicalDpiX() / LayoutDpi;
    const double sy = device->logicalDpiY() / LayoutDpi;
    for (int i = 0; i < pages_.size(); ++i) {
        if (i > 0)
            device->newPage();
        const Page& p = *pages_.at(i);
        painter.save();
        painter.scale(sx, sy);
        p.header->drawContents(&painter);
        const double headerH = p.header->isEmpty() ? 0 : p.header->size().height();
        painter.translate(0, headerH);
        p.body->drawContents(&painter);
        painter.translate(0, -headerH);
        if (!p.footer->isEmpty()) {
            painter.translate(0, contentSize_.height() - p.footer->size().height());
            p.footer->drawContents(&painter);
        }
        painter.restore();
    }
    return painter.end();
}

}  // namespace cc::report
