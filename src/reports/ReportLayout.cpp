#include "reports/ReportLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <kainjow/mustache.hpp>

#include "core/Clock.h"
#include "core/Ini.h"
#include "core/Numbers.h"
#include "core/ProgramFolder.h"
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

// The pictures of a layout's rich text: "qrc:/reports/logo.png" (or
// ":/reports/logo.png") is one compiled into the program, "file:..." or an
// absolute path a file, and a relative name a file of the program folder's
// CReport, else of the program folder. Null when there is no such picture.
QImage loadPicture(const QUrl& name)
{
    static QHash<QString, QImage> compiledIn;
    const QString text = name.toString();
    QString path;
    if (name.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        path = QLatin1Char(':') + name.path();
    else if (text.startsWith(QLatin1Char(':')))
        path = text;
    else if (name.isLocalFile())
        path = name.toLocalFile();
    else if (QFileInfo(text).isAbsolute())
        path = text;
    if (path.startsWith(QLatin1Char(':'))) {
        auto it = compiledIn.constFind(path);
        if (it == compiledIn.constEnd())
            it = compiledIn.insert(path, QImage(path));
        return *it;
    }
    if (!path.isEmpty())
        return QImage(path);
    if (!name.isRelative() || text.isEmpty())
        return {};
    for (const QString& candidate : {programPath(QStringLiteral("CReport/") + text), programPath(text)})
        if (QFileInfo::exists(candidate))
            return QImage(candidate);
    return {};
}

// The rich text of a page's header and footer parts, with its pictures
// found as loadPicture finds them. A picture that cannot be found is left
// out of the text: no placeholder icon is ever laid out or printed.
class RichText : public QTextDocument {
public:
    void setLayoutHtml(const QString& html)
    {
        setHtml(html);
        QList<QPair<int, int>> missing;  // position, length
        for (QTextBlock b = begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().isImageFormat() &&
                    resource(QTextDocument::ImageResource, QUrl(f.charFormat().toImageFormat().name())).isNull())
                    missing.prepend({f.position(), f.length()});
            }
        for (const auto& [position, length] : missing) {
            QTextCursor c(this);
            c.setPosition(position);
            c.setPosition(position + length, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QTextDocument::loadResource(type, name);
        const QImage image = loadPicture(name);
        return image.isNull() ? QVariant() : QVariant(image);
    }
};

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
        static const QRegularExpression valueName(QStringLiteral("^\\{\\{\\s*([^{}\\s]+)\\s*\\}\\}$"));
        const auto named = valueName.match(parts.value(5).trimmed());
        if (total == QLatin1String("sum") || total == QStringLiteral("合计"))
            c.total = true;
        else if (named.hasMatch())
            c.totalValue = named.captured(1);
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

namespace {

enum TemplateKind { PageHeader, ReportHeader, ReportFooter, PageFooter, TemplateKinds };

// Rows formatted and measured per step of the layout.
constexpr int RowsPerStep = 500;
// Rows measured per step while the first page is not laid out yet.
constexpr int FirstPageRowsPerStep = 100;

// Whether a template repeats the rows ({{#rows}}, {{^rows}}, {{rows}}): only
// then are all rows handed to the templates.
bool namesRows(const QString& tmpl)
{
    static const QRegularExpression rows(QStringLiteral("\\{\\{\\s*[#^&{]?\\s*rows\\s*\\}?\\}\\}"));
    return rows.match(tmpl).hasMatch();
}

}  // namespace

// The four templates, read once per document, and the values they print:
// built once when the rows are read; only the page number changes per page.
struct Document::Templates {
    std::unique_ptr<mus::mustache> parsed[TemplateKinds];
    bool empty[TemplateKinds] = {};
    mus::data context{mus::data::type::object};
    mus::data first{mus::data::type::object};  // the first row
    mus::data rows{mus::data::type::list};     // every row, when a template repeats them
};

// The table of a report is drawn by the engine itself, cell by cell, so that
// a row's height is known from its texts alone: a cell is as tall as its text
// plus padding and rule. A text on one line is as tall as the tallest font it
// uses (each character's font is learned once); a text that wraps is laid out
// by a QTextLayout at its column's width, once per column and text. Drawing
// uses the same text layout, so what is measured is what prints.
class Document::Table {
public:
    static constexpr double Padding = 3;

    Table(const Layout& layout, double pageWidth)
        : font_(QFont(ui::paperFont(layout.fontFamily, layout.fontSize), measureDevice())),
          bold_(font_), metrics_(font_, measureDevice()), boldMetrics_(bold_, measureDevice()),
          rule_(layout.border ? 1.0 : 0.0)
    {
        bold_.setBold(true);
        boldMetrics_ = QFontMetricsF(bold_, measureDevice());
        double total = rule_;
        for (const LayoutColumn& col : layout.columns)
            total += mmToPx(col.widthMm);
        // A table wider than the page is narrowed to it, every column alike.
        const double scale = total > pageWidth ? (pageWidth - rule_) / (total - rule_) : 1.0;
        double x = 0;
        for (const LayoutColumn& col : layout.columns) {
            const double w = mmToPx(col.widthMm) * scale;
            left_ << x;
            widths_ << w;
            x += w;
        }
        wrapped_.resize(layout.columns.size());
        for (const LayoutColumn& col : layout.columns)
            aligns_ << (col.align | Qt::AlignTop);
    }

    double width() const { return widths_.isEmpty() ? 0 : left_.last() + widths_.last() + rule_; }
    double rule() const { return rule_; }
    double textWidth(int column) const { return qMax(1.0, widths_.at(column) - rule_ - 2 * Padding); }

    // Height of a row of cells (bold: the heading and the totals row).
    double rowHeight(const QStringList& cells, bool bold = false)
    {
        double h = 0;
        for (int c = 0; c < cells.size() && c < widths_.size(); ++c)
            h = qMax(h, textHeight(c, cells.at(c), bold));
        return h + 2 * Padding + rule_;
    }

    // Draws a row with its top at y; returns its height.
    //
    // Each cell is laid out by a QTextLayout on the measuring device, as it
    // was measured, and that layout is drawn: its glyphs keep the size they
    // have at the layout's 96 units per inch, and the painter's scale takes
    // them to the device. (A font handed to the painter would be resolved at
    // the device's own resolution and then scaled once more: at a printer's
    // 1200 dpi the text grew twelve times past its cell.)
    double paintRow(QPainter& p, double y, const QStringList& cells, double height, bool bold, bool centred) const
    {
        for (int c = 0; c < cells.size() && c < widths_.size(); ++c) {
            QTextOption option(centred ? Qt::AlignHCenter : aligns_.at(c) & Qt::AlignHorizontal_Mask);
            const QString text = cells.at(c).simplified();
            const bool figure = isFigure(text);
            option.setWrapMode(figure ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
            QTextLayout layout(text, figure ? figureFont(c, text, bold) : bold ? bold_ : font_, measureDevice());
            layout.setTextOption(option);
            layout.setCacheEnabled(true);
            double lineY = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(textWidth(c));
                line.setPosition(QPointF(0, lineY));
                lineY += line.height();
            }
            layout.endLayout();
            layout.draw(&p, QPointF(left_.at(c) + rule_ + Padding, y + rule_ + Padding));
        }
        if (rule_ > 0) {
            p.drawLine(QPointF(0, y + rule_ / 2), QPointF(width(), y + rule_ / 2));
            for (int c = 0; c <= widths_.size(); ++c) {
                const double x = (c < widths_.size() ? left_.at(c) : width() - rule_) + rule_ / 2;
                p.drawLine(QPointF(x, y), QPointF(x, y + height + rule_));
            }
        }
        return height;
    }

    // The rule under the last row.
    void paintBottom(QPainter& p, double y) const
    {
        if (rule_ > 0)
            p.drawLine(QPointF(0, y + rule_ / 2), QPointF(width(), y + rule_ / 2));
    }

private:
    // A figure (an amount, a count, a date: digits with their sign, currency,
    // separators and decimal point) is never broken across lines: one that
    // is wider than its column prints in a smaller size that fits.
    static bool isFigure(const QString& text)
    {
        static const QRegularExpression figure(QStringLiteral("^[-+]?[￥¥$]?[-+]?[0-9][0-9,.:/-]*%?$"));
        return figure.match(text).hasMatch();
    }

    // The font a figure prints in: the table's, or a smaller one where the
    // figure is wider than its column.
    QFont figureFont(int column, const QString& text, bool bold) const
    {
        QFont f = bold ? bold_ : font_;
        const double room = textWidth(column);
        double width = (bold ? boldMetrics_ : metrics_).horizontalAdvance(text);
        for (int step = 0; step < 8 && width > room; ++step) {
            f.setPointSizeF(f.pointSizeF() * qMin(0.97, room / width));
            width = QFontMetricsF(f, measureDevice()).horizontalAdvance(text);
        }
        return f;
    }

    double textHeight(int column, const QString& raw, bool bold)
    {
        // Blanks and line breaks print as one blank, as in the rich text parts.
        const QString text = raw.simplified();
        const QFontMetricsF& m = bold ? boldMetrics_ : metrics_;
        if (m.horizontalAdvance(text) <= textWidth(column) || isFigure(text))
            return lineHeight(text, bold);
        auto& cache = wrapped_[column];
        const QString key = bold ? QStringLiteral("\x01") + text : text;
        const auto hit = cache.constFind(key);
        if (hit != cache.constEnd())
            return *hit;
        QTextLayout layout(text, bold ? bold_ : font_, measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        double h = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth(column));
            h += line.height();
        }
        layout.endLayout();
        cache.insert(key, h);
        return h;
    }

    double lineHeight(const QString& text, bool bold)
    {
        auto& glyphs = glyphs_[bold ? 1 : 0];
        auto measure = [&](const QString& sample) {
            QTextLayout layout(sample, bold ? bold_ : font_, measureDevice());
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            return QPair<double, double>(line.ascent(), line.descent());
        };
        if (!glyphs.contains(0))
            glyphs.insert(0, measure(QStringLiteral("x")));
        QPair<double, double> h = glyphs.value(0);
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                continue;
            auto it = glyphs.constFind(ch.unicode());
            if (it == glyphs.constEnd())
                it = glyphs.insert(ch.unicode(), measure(QString(ch)));
            h.first = qMax(h.first, it->first);
            h.second = qMax(h.second, it->second);
        }
        return h.first + h.second;
    }

    QFont font_, bold_;
    QFontMetricsF metrics_, boldMetrics_;
    double rule_;
    QList<double> left_, widths_;
    QList<Qt::Alignment> aligns_;
    QHash<char16_t, QPair<double, double>> glyphs_[2];  // ascent, descent of each character's font
    QList<QHash<QString, double>> wrapped_;             // heights of wrapped texts per column
};

struct Document::Page {
    QList<int> rows;
    bool table = false;
    bool totals = false;
    bool first = false;
    bool last = false;
    std::unique_ptr<QTextDocument> header, reportHeader, reportFooter, footer;
};

Document::Document(Layout layout, const ResultSet& rows, const QVariantMap& fields)
    : Document(std::move(layout), rows, fields, Start::Deferred)
{
    layoutAll();
}

Document::Document(Layout layout, const ResultSet& rows, const QVariantMap& fields, Start)
    : layout_(std::move(layout)), fields_(fields), rows_(rows), templates_(std::make_unique<Templates>())
{
    const QString* texts[TemplateKinds] = {&layout_.pageHeader, &layout_.reportHeader, &layout_.reportFooter,
                                           &layout_.pageFooter};
    for (int t = 0; t < TemplateKinds; ++t) {
        templates_->parsed[t] = std::make_unique<mus::mustache>(texts[t]->toStdString());
        templates_->empty[t] = texts[t]->trimmed().isEmpty();
        if (!templates_->parsed[t]->is_valid() && error_.isEmpty())
            error_ = QString::fromStdString(templates_->parsed[t]->error_message());
        rowsInTemplates_ = rowsInTemplates_ || namesRows(*texts[t]);
    }
    for (const LayoutColumn& col : layout_.columns) {
        colIndex_ << rows_.columnIndex(col.field);
        // A column the rows lack would print blank cells and a total of 0.
        if (colIndex_.last() < 0 && !rows_.columns().isEmpty() && error_.isEmpty())
            error_ = QStringLiteral("列“%1”不在要打印的数据中").arg(col.field);
        hasTotals_ = hasTotals_ || col.total || !col.totalValue.isEmpty();
        captions_ << col.caption;
    }
    sums_ = QList<double>(layout_.columns.size(), 0.0);
    decimals_ = QList<int>(layout_.columns.size(), 0);

    const QRectF paint = layout_.pageLayout().paintRect(QPageLayout::Point);
    contentSize_ = QSizeF(paint.width() * LayoutDpi / 72.0, paint.height() * LayoutDpi / 72.0);
    if (!layout_.columns.isEmpty()) {
        table_ = std::make_unique<Table>(layout_, contentSize_.width());
        headingH_ = table_->rowHeight(captions_, true);
    }
}

Document::~Document() = default;

std::unique_ptr<QTextDocument> Document::textDocument(const QString& html) const
{
    auto doc = std::make_unique<RichText>();
    doc->documentLayout()->setPaintDevice(measureDevice());
    doc->setDefaultFont(ui::paperFont(layout_.fontFamily, layout_.fontSize));
    doc->setDocumentMargin(0);
    doc->setTextWidth(contentSize_.width());
    doc->setLayoutHtml(html);
    return doc;
}

double Document::height(const QString& html) const
{
    if (html.trimmed().isEmpty())
        return 0;
    return textDocument(html)->size().height();
}

QString Document::renderTemplate(int which, int page, int pages) const
{
    if (templates_->empty[which])
        return {};
    mus::data& ctx = templates_->context;
    ctx.set("page", mus::data(QString::number(page).toStdString()));
    ctx.set("pages", mus::data(QString::number(pages).toStdString()));
    mus::mustache& m = *templates_->parsed[which];
    const std::string out = m.render(ctx);
    if (!m.is_valid())
        return QString::fromStdString(m.error_message()).toHtmlEscaped();
    return QString::fromStdString(out);
}

// The totals row as printed: the sums, the values named for their columns,
// and the caption in the first column when that column has neither.
QStringList Document::totalsRow() const
{
    QStringList cells = totals_;
    for (int c = 0; c < cells.size(); ++c) {
        const QString& name = layout_.columns.at(c).totalValue;
        if (!name.isEmpty())
            cells[c] = fields_.value(name).toString();
    }
    const LayoutColumn& first = layout_.columns.value(0);
    if (!cells.isEmpty() && !first.total && first.totalValue.isEmpty())
        cells[0] = layout_.totalsCaption;
    return cells;
}

// Cells as printed, column totals and row heights of the rows up to upTo;
// the rows for the templates too when a template repeats them.
void Document::prepareRows(int upTo)
{
    // Each result column as the templates name it (the layout's spelling of a
    // column it prints) and in the format the layout gives it.
    QList<std::string> keys;
    QStringList formats;
    const bool needRowData = rowsInTemplates_ || cells_.isEmpty();
    if (needRowData) {
        for (const QString& column : rows_.columns()) {
            QString key = column;
            QString format;
            for (const LayoutColumn& col : layout_.columns)
                if (col.field.compare(column, Qt::CaseInsensitive) == 0) {
                    key = col.field;
                    format = col.format;
                    break;
                }
            keys << key.toStdString();
            formats << format;
        }
    }
    for (int r = int(cells_.size()); r < upTo; ++r) {
        const QVariantList& row = rows_.rows().at(r);
        QStringList cells;
        for (int c = 0; c < layout_.columns.size(); ++c) {
            const QVariant v = colIndex_.at(c) >= 0 ? row.value(colIndex_.at(c)) : QVariant();
            cells << formatValue(v, layout_.columns.at(c).format);
            if (layout_.columns.at(c).total) {
                const double n = values::toNumber(v);
                sums_[c] += n;
                decimals_[c] = qMax(decimals_[c], decimalsOf(n));
            }
        }
        if (table_)
            rowHeights_ << table_->rowHeight(cells);
        cells_ << cells;
        if (rowsInTemplates_ || r == 0) {
            mus::data map{mus::data::type::object};
            for (int i = 0; i < keys.size(); ++i)
                map.set(keys.at(i), mus::data(formatValue(row.value(i), formats.at(i)).toStdString()));
            if (rowsInTemplates_)
                templates_->rows.push_back(map);
            if (r == 0)
                templates_->first = std::move(map);
        }
    }
}

// The totals and the values every template sees, once all rows are read.
void Document::finishPreparing()
{
    totals_.clear();
    for (int c = 0; c < layout_.columns.size(); ++c) {
        const LayoutColumn& col = layout_.columns.at(c);
        // Amounts such as 0.1 are binary fractions: seventy of them add up to
        // 6.9999999999999; the total carries no more decimals than its values.
        sums_[c] = QString::number(sums_.at(c), 'f', decimals_.at(c)).toDouble();
        totals_ << (col.total ? (col.format.isEmpty() || col.format.contains(QLatin1Char(':')) ? num::show(sums_.at(c))
                                                                                               : num::format(sums_.at(c), col.format))
                              : QString());
    }
    setContext();
}

// The values every template sees: the caller's fields, the engine's own,
// and the count and totals of the rows prepared so far.
void Document::setContext()
{
    mus::data& ctx = templates_->context;
    for (auto it = fields_.constBegin(); it != fields_.constEnd(); ++it)
        ctx.set(it.key().toStdString(), toData(it.value()));
    auto put = [&](const QString& key, const mus::data& v) {
        if (!fields_.contains(key))
            ctx.set(key.toStdString(), v);
    };
    auto text = [](const QString& s) { return mus::data(s.toStdString()); };
    put(QStringLiteral("title"), text(layout_.title));
    put(QStringLiteral("today"), text(clock::today().toString(QStringLiteral("yyyy-MM-dd"))));
    put(QStringLiteral("todayLong"), text(clock::today().toString(QStringLiteral("yyyy年M月d日"))));
    // The firm lines: Setup.ini is read once per print.
    const QString ini = setupIniPath();
    const bool hasIni = PathExists(ini);
    put(QStringLiteral("firm"), text(hasIni ? ReadIni(ini, QStringLiteral("CompanyName")) : QString()));
    put(QStringLiteral("firmAddress"), text(hasIni ? ReadIni(ini, QStringLiteral("CompanyAddress")) : QString()));
    put(QStringLiteral("count"), text(QString::number(cells_.size())));
    put(QStringLiteral("first"), templates_->first);
    put(QStringLiteral("rows"), templates_->rows);
    mus::data totals{mus::data::type::object};
    for (int c = 0; c < layout_.columns.size(); ++c)
        if (layout_.columns.at(c).total)
            totals.set(layout_.columns.at(c).field.toStdString(), text(totals_.value(c)));
    put(QStringLiteral("totals"), totals);
}

// Pages from the measured rows: as many rows as fit below the page's header
// and above its footer, the heading on every page, the report header on the
// first and the totals and report footer on the last.
void Document::planPages()
{
    measureEdges();
    if (table_ && hasTotals_)
        totalsH_ = table_->rowHeight(totalsRow(), true);
    planFrom(0, 0);
    planned_ = true;
}

// The heights of the page's and the report's header and footer, and the
// body left for the rows.
void Document::measureEdges()
{
    const double headerH = height(renderTemplate(PageHeader, 1, 1));
    const double footerH = height(renderTemplate(PageFooter, 1, 1));
    reportHeaderH_ = height(renderTemplate(ReportHeader, 1, 1));
    reportFooterH_ = height(renderTemplate(ReportFooter, 1, 1));
    avail_ = contentSize_.height() - headerH - footerH;
}

// The first page of a long report, laid out as soon as the rows prepared
// fill it, so that it shows in a time that does not grow with the report;
// it is laid out again once every row is measured and the pages are known
// (page count, totals), before any other page. False while the rows
// prepared do not fill a page yet.
bool Document::layoutFirstPageEarly()
{
    if (!table_ || rowsInTemplates_)
        return false;  // the templates need every row
    if (!provisionalContext_) {
        setContext();
        measureEdges();
        provisionalContext_ = true;
    }
    planFrom(0, 0);
    if (plan_.size() < 2 || plan_.at(1).isEmpty())
        return false;
    // An estimate of the pages, by the rows the first page holds, until they are counted.
    const int n = rows_.RecordCount();
    const int perPage = qMax(1, int(plan_.at(0).size()));
    estimatedPages_ = qMax(2, (n + perPage - 1) / perPage);
    layoutNextPage();
    return true;
}

// Plans the pages from page on, that page beginning with row firstRow.
void Document::planFrom(int page, int firstRow)
{
    const int n = int(cells_.size());
    const double tableH = table_ ? headingH_ + table_->rule() : 0;
    plan_.resize(page + 1);
    plan_[page].clear();
    double used = (page == 0 ? reportHeaderH_ : 0) + tableH;
    for (int r = firstRow; r < n && table_; ++r) {
        const double rowH = rowHeights_.at(r);
        QList<int>& cur = plan_.last();
        const bool full = (layout_.rowsPerPage > 0 && cur.size() >= layout_.rowsPerPage) ||
                          (!cur.isEmpty() && used + rowH > avail_);
        if (full) {
            plan_.append(QList<int>{});
            used = tableH;
        }
        plan_.last() << r;
        used += rowH;
    }
    if (used + totalsH_ + reportFooterH_ > avail_ && !plan_.last().isEmpty())
        plan_.append(QList<int>{});
}

void Document::renderPageEdges(Page& page, int number, int pages) const
{
    page.header = textDocument(renderTemplate(PageHeader, number, pages));
    page.footer = textDocument(renderTemplate(PageFooter, number, pages));
}

// Lays out the next page: its rows are known from the plan, and its rich
// text parts are laid out here.
void Document::layoutNextPage()
{
    const int i = int(pages_.size());
    const int pages = planned_ ? int(plan_.size()) : estimatedPages_;
    auto page = std::make_shared<Page>();
    page->rows = plan_.at(i);
    page->first = i == 0;
    page->last = planned_ && i == pages - 1;
    page->totals = page->last && hasTotals_;
    page->table = table_ && (!page->rows.isEmpty() || page->totals || (page->first && page->last));
    if (page->first)
        page->reportHeader = textDocument(renderTemplate(ReportHeader, i + 1, pages));
    if (page->last)
        page->reportFooter = textDocument(renderTemplate(ReportFooter, i + 1, pages));
    renderPageEdges(*page, i + 1, pages);
    pages_ << page;
}

bool Document::isComplete() const { return planned_ && pages_.size() == plan_.size(); }

double Document::progress() const
{
    if (isComplete())
        return 1;
    const int n = rows_.RecordCount();
    // Reading and measuring the rows is about a quarter of the work.
    const double read = n == 0 ? 1.0 : double(cells_.size()) / n;
    const double laid = !planned_ || plan_.isEmpty() ? 0.0 : double(pages_.size()) / plan_.size();
    return 0.25 * read + 0.75 * laid;
}

void Document::cancel() { cancelled_ = true; }

bool Document::layoutMore(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const int n = rows_.RecordCount();
    do {
        if (cancelled_ || isComplete())
            break;
        if (cells_.size() < n) {
            // Smaller steps until the first page is laid out.
            prepareRows(qMin(n, int(cells_.size()) + (firstPageTried_ ? RowsPerStep : FirstPageRowsPerStep)));
            if (pages_.isEmpty() && !firstPageTried_ && cells_.size() < n)
                firstPageTried_ = layoutFirstPageEarly();
        } else if (!planned_) {
            finishPreparing();
            planPages();
            // The early first page gives way to the real one at once, so
            // that the preview never stands without a page.
            if (!pages_.isEmpty()) {
                pages_.clear();
                layoutNextPage();
            }
        } else
            layoutNextPage();
    } while (clock.elapsed() < budgetMs);
    return cancelled_ || isComplete();
}

void Document::layoutAll()
{
    while (!layoutMore(1000)) {
    }
}

QStringList Document::pageTexts() const
{
    QStringList out;
    for (const auto& p : pages_) {
        QStringList parts;
        auto add = [&](const QTextDocument* d) {
            if (d && !d->isEmpty())
                parts << d->toPlainText();
        };
        add(p->header.get());
        add(p->reportHeader.get());
        if (p->table) {
            parts << captions_.join(QLatin1Char('\n'));
            for (int r : p->rows)
                parts << cells_.at(r).join(QLatin1Char('\n'));
            if (p->totals)
                parts << totalsRow().join(QLatin1Char('\n'));
        }
        add(p->reportFooter.get());
        add(p->footer.get());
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
        painter.setPen(QPen(Qt::black, table_ ? table_->rule() : 1.0));
        auto draw = [&](QTextDocument* d, double y) {
            if (!d || d->isEmpty())
                return 0.0;
            painter.save();
            painter.translate(0, y);
            d->drawContents(&painter);
            painter.restore();
            return d->size().height();
        };
        double y = draw(p.header.get(), 0);
        y += draw(p.reportHeader.get(), y);
        if (p.table) {
            y += table_->paintRow(painter, y, captions_, headingH_, true, true);
            for (int r : p.rows)
                y += table_->paintRow(painter, y, cells_.at(r), rowHeights_.at(r), false, false);
            if (p.totals)
                y += table_->paintRow(painter, y, totalsRow(), totalsH_, true, false);
            table_->paintBottom(painter, y);
            y += table_->rule();
        }
        draw(p.reportFooter.get(), y);
        if (p.footer && !p.footer->isEmpty())
            draw(p.footer.get(), contentSize_.height() - p.footer->size().height());
        painter.restore();
    }
    return painter.end();
}

}  // namespace cc::report
