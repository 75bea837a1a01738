#include "datacontrols/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <QTimer>
#include <QtMath>

#include "core/Values.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"

namespace cc {

namespace {

// Cell texts laid out once and drawn from then on without shaping them again:
// a list window paints the same codes, names and amounts over and over (every
// scroll, every requery), and laying text out is most of a grid's painting.
// Kept per font; emptied when it grows large.
class TextCache {
public:
    const QStaticText& get(const QString& text, const QFont& font)
    {
        if (font != font_ || texts_.size() > MaxTexts) {
            texts_.clear();
            font_ = font;
        }
        auto it = texts_.find(text);
        if (it == texts_.end()) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            laidOut.prepare(QTransform(), font);
            it = texts_.insert(text, laidOut);
        }
        return *it;
    }

private:
    static constexpr int MaxTexts = 20000;
    QFont font_;
    QHash<QString, QStaticText> texts_;
};

TextCache& textCache()
{
    static TextCache cache;
    return cache;
}

// Paints a plain one-line cell itself: background, text (cut with "…" when it
// does not fit, as the style does) and nothing else. The current cell (focus
// frame) and texts with line breaks go to the style as before, as does editing.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if ((option.state & QStyle::State_HasFocus) || text.contains(QLatin1Char('\n'))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        else if (option.features & QStyleOptionViewItem::Alternate)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::AlternateBase));
        if (text.isEmpty())
            return;
        if (margin_ < 0)
            margin_ = option.widget ? option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                                          option.widget) + 1
                                    : 3;
        const QRect area = option.rect.adjusted(margin_, 0, -margin_, 0);
        if (area.width() <= 0)
            return;
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        if (painter->font() != option.font)
            painter->setFont(option.font);
        const QStaticText& laidOut = textCache().get(text, option.font);
        const QSizeF size = laidOut.size();
        if (size.width() <= area.width()) {
            const qreal top = area.top() + (area.height() - size.height()) / 2;
            painter->drawStaticText(QPointF(area.left(), qRound(top)), laidOut);
        } else {
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
        }
    }

private:
    mutable int margin_ = -1;
};

// The column header: its height is that of one caption line; measuring every
// caption again whenever a list is read anew is wasted on it. The measured
// size is kept per font and set of captions.
class GridHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override
    {
        QString key = font().key();
        if (model())
            for (int i = 0; i < count(); ++i)
                if (!isSectionHidden(i))
                    key += QChar(0x1f) + model()->headerData(i, orientation(), Qt::DisplayRole).toString();
        static QHash<QString, QSize> measured;
        auto it = measured.constFind(key);
        if (it != measured.cend())
            return *it;
        if (measured.size() > 1000)
            measured.clear();
        return *measured.insert(key, QHeaderView::sizeHint());
    }
};

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    auto* header = new GridHeader(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    setHorizontalHeader(header);
    setItemDelegate(new CellDelegate(this));
    // The lines between cells are drawn by paintEvent as filled pixel rows,
    // far cheaper than the view's stroked lines over a whole page.
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // Every column edge can be dragged; the last column fills the width left.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (sizing_ || !source_)
            return;
        // The stretched last column follows the grid's width, not the user.
        if (section == horizontalHeader()->logicalIndexAt(horizontalHeader()->length() - 1) &&
            horizontalHeader()->stretchLastSection())
            return;
        userWidths_.insert(source_->columnName(section).toLower(), size);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit rowDoubleClicked(i.row());
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setSource(RecordSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    setModel(nullptr);
    source_ = source;
    if (!source)
        return;
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it)
        source->column(it.key()) = it.value();
    pending_.clear();
    setModel(source);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::viewCurrentChanged);
    connect(source, &RecordSource::currentChanged, this, &DataGrid::sourceCurrentChanged);
    // A list read anew: the header has laid its sections out afresh.
    connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    applyColumns();
    sourceCurrentChanged(source->currentRow());
}

GridColumn& DataGrid::column(const QString& name)
{
    return source_ ? source_->column(name) : pending_[name.toLower()];
}

void DataGrid::setShownColumns(const QStringList& names)
{
    chosen_ = names;
    applyColumns();
}

bool DataGrid::chosen(int col) const
{
    if (chosen_.isEmpty())
        return true;
    const QString name = source_->columnName(col);
    for (const QString& c : chosen_)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList DataGrid::shownColumns() const
{
    QStringList names;
    if (!source_)
        return names;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (const int col = h->logicalIndex(v); chosen(col))
            names << source_->columnName(col);
    return names;
}

void DataGrid::setColumnWidthTwips(const QString& name, int twips)
{
    column(name).width(twips);
    applyColumns();
}

bool DataGrid::isNameColumn(const QString& name)
{
    // 单位 alone is a unit of measure (件, 公斤); 采购单位, 对方单位 are companies.
    // Numbers and codes of a party (客户编号, 供应商编号) are short.
    if (name.contains(QStringLiteral("编号")) || name.contains(QStringLiteral("代码")) ||
        name.contains(QStringLiteral("电话")) || name == QStringLiteral("单位"))
        return false;
    static const QStringList marks = {QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("客户"),
                                      QStringLiteral("加工户"), QStringLiteral("品名"), QStringLiteral("地址"),
                                      QStringLiteral("供应商"), QStringLiteral("公司"), QStringLiteral("厂家")};
    for (const QString& m : marks)
        if (name.contains(m))
            return true;
    return false;
}

bool DataGrid::isIdentityColumn(const QString& name)
{
    // "id" itself, or a link to another table's row ("生产总账id"): the
    // letters id after a name that is not itself made of Latin letters.
    if (name.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
        return true;
    return name.size() > 2 && name.endsWith(QStringLiteral("id"), Qt::CaseInsensitive) &&
           name.at(name.size() - 3).unicode() > 0x7f;
}

int DataGrid::fittedWidth(int col) const
{
    const GridColumn& c = source_->settings(col);
    const QString name = source_->columnName(col);
    const QFontMetrics cells = fontMetrics();
    const QFontMetrics heading = horizontalHeader()->fontMetrics();
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    const int headingMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 6;
    const int character = cells.horizontalAdvance(QChar(0x56fd));  // one Chinese character (国)
    const QString caption = source_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    int width = heading.horizontalAdvance(caption) + headingMargin;
    // The rows the grid shows on opening: what the user sees first decides.
    // Measured through the painting's cache of laid-out texts, so the
    // painting that follows lays none of them out again.
    const int rowHeight = qMax(verticalHeader()->defaultSectionSize(), 1);
    const int rows = qMin(source_->rowCount(), qMax(viewport()->height(), 20 * rowHeight) / rowHeight + 1);
    int content = 0;
    for (int r = 0; r < rows; ++r) {
        const QString text = source_->displayText(r, col);
        if (!text.isEmpty() && !text.contains(QLatin1Char('\n')))
            content = qMax(content, qCeil(textCache().get(text, font()).size().width()));
    }
    width = qMax(width, qMin(content, character * ColumnCharacterLimit) + margin);
    if (isNameColumn(name) || isNameColumn(caption))
        width = qMax(width, character * NameColumnCharacters + margin);
    if (c.widthTwips > 0)
        width = qMax(width, ui::px(c.widthTwips));
    if (const auto user = userWidths_.constFind(name.toLower()); user != userWidths_.cend())
        width = *user;
    return width;
}

void DataGrid::applyColumns()
{
    if (!source_)
        return;
    source_->refreshColumnSettings();
    viewport()->update();
    sizing_ = true;
    // The chosen columns first, in their order; the others are hidden.
    QHeaderView* h = horizontalHeader();
    int at = 0;
    if (chosen_.isEmpty())  // every column in the result's order
        for (int col = 0; col < source_->columnCount(); ++col)
            if (const int from = h->visualIndex(col); from != col)
                h->moveSection(from, col);
    for (const QString& name : std::as_const(chosen_)) {
        const int col = source_->columnIndex(name);
        if (col < 0)
            continue;
        if (const int from = h->visualIndex(col); from != at)
            h->moveSection(from, at);
        ++at;
    }
    for (int col = 0; col < source_->columnCount(); ++col) {
        const GridColumn& c = source_->settings(col);
        // A width of a pixel or less hides the column, as the windows' column widths do.
        const bool hidden = !chosen(col) || c.hidden || isIdentityColumn(source_->columnName(col)) ||
                            (c.widthTwips > 0 && ui::px(c.widthTwips) <= 1);
        setColumnHidden(col, hidden);
        if (!hidden)
            setColumnWidth(col, fittedWidth(col));
    }
    sizing_ = false;
}

void DataGrid::setEditable(bool on)
{
    editable_ = on;
    decideEditability();
}

void DataGrid::setRowEditable(std::function<bool(int row)> rule)
{
    rowEditable_ = std::move(rule);
    decideEditability();
}

void DataGrid::setForcedColumn(const QString& name)
{
    forcedColumn_ = name;
    if (source_)
        sourceCurrentChanged(source_->currentRow());
}

void DataGrid::decideEditability()
{
    const int row = source_ ? source_->currentRow() : -1;
    currentEditable_ = editable_ && row >= 0 && (!rowEditable_ || rowEditable_(row));
    if (source_)
        source_->setCellEditing(currentEditable_);
}

int DataGrid::currentRow() const { return source_ ? source_->currentRow() : -1; }

int DataGrid::columnOf(const QString& name) const
{
    if (!source_)
        return -1;
    const int col = source_->columnIndex(name);
    return col >= 0 && chosen(col) ? col : -1;
}

QString DataGrid::text(int row, const QString& column) const
{
    if (!source_ || row < 0)
        return {};
    const int col = source_->columnIndex(column);
    return col < 0 ? QString() : source_->displayText(row, col);
}

QString DataGrid::text(const QString& column) const { return text(currentRow(), column); }

void DataGrid::sourceCurrentChanged(int row)
{
    decideEditability();
    if (source_ && row >= 0 && row < source_->rowCount()) {
        // The cell of the same column, or of the first column shown.
        int col = currentIndex().isValid() ? currentIndex().column()
                                           : horizontalHeader()->logicalIndex(0);
        for (int v = 0; !currentIndex().isValid() && v < horizontalHeader()->count(); ++v)
            if (!isColumnHidden(horizontalHeader()->logicalIndex(v))) {
                col = horizontalHeader()->logicalIndex(v);
                break;
            }
        if (!forcedColumn_.isEmpty() && columnOf(forcedColumn_) >= 0)
            col = columnOf(forcedColumn_);
        const QModelIndex target = source_->index(row, qMax(col, 0));
        if (currentIndex() != target) {
            syncing_ = true;
            setCurrentIndex(target);
            syncing_ = false;
        }
    }
    emit rowChanged(row);
}

void DataGrid::viewCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (syncing_ || !source_ || !current.isValid())
        return;
    if (current.row() != source_->currentRow()) {
        source_->setCurrentRow(current.row());  // refused: the source puts the grid back
        return;
    }
    if (!forcedColumn_.isEmpty()) {
        const int forced = columnOf(forcedColumn_);
        if (forced >= 0 && current.column() != forced) {
            syncing_ = true;
            setCurrentIndex(source_->index(current.row(), forced));
            syncing_ = false;
        }
    }
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    QHeaderView* rows = verticalHeader();
    QHeaderView* cols = horizontalHeader();
    if (rows->count() == 0 || cols->count() == 0)
        return;
    // Where the view draws its grid: the last pixel row and column of every
    // cell, no further than the cells reach.
    QRect area = event->rect();
    area.setBottom(qMin(area.bottom(), rows->length() - rows->offset() - 1));
    area.setRight(qMin(area.right(), cols->length() - cols->offset() - 1));
    if (area.isEmpty())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    // Calls line(position) for the last pixel of every shown section of a
    // header between two viewport positions.
    const auto eachLine = [](QHeaderView* h, int from, int to, const auto& line) {
        int last = h->visualIndexAt(to);
        if (last < 0)
            last = h->count() - 1;
        for (int v = qMax(h->visualIndexAt(from), 0); v <= last; ++v)
            if (const int i = h->logicalIndex(v); !h->isSectionHidden(i))
                line(h->sectionViewportPosition(i) + h->sectionSize(i) - 1);
    };
    eachLine(rows, area.top(), area.bottom(),
             [&](int y) { painter.fillRect(area.left(), y, area.width(), 1, color); });
    eachLine(cols, area.left(), area.right(),
             [&](int x) { painter.fillRect(x, area.top(), 1, area.height(), color); });
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool edits = (!event->text().isEmpty() && event->text().at(0).isPrint()) || key == Qt::Key_Delete ||
                       key == Qt::Key_Backspace || key == Qt::Key_F2;
    if (edits && rowEditable_ && source_ && source_->currentRow() >= 0 && !currentEditable_)
        emit keyRefused(key, event->text());
    QTableView::keyPressEvent(event);
}

}  // namespace cc
