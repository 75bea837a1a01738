#pragma once
// The list grid of the windows: a plain view on a record source (the source
// is its model: rows a page at a time, cells, captions, edits written at once
// by the row identity under the source's write condition). The grid keeps
// the source's current row and its own current row together, shows the
// columns a window chose in its order (the others hidden), sizes them and
// hides row identities.
//
//     DataGrid1 = new cc::DataGrid(this);
//     DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
//     DataGrid1->setSource(Adodc1);
//     DataGrid1->column(QStringLiteral("桶")).caption(QStringLiteral("含桶"));
//     DataGrid1->column(QStringLiteral("单价")).format(QStringLiteral("\"￥\"#,##0.00")).width(1000);
//     DataGrid1->setEditable(true);
//     DataGrid1->setRowEditable([this](int row) { return Adodc1->value(row, QStringLiteral("CK")).toInt() == 0; });

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>

#include "datacontrols/RecordSource.h"

namespace cc {

// The width of a list column of company names (客户名称, 对方单位): a name of
// ten characters such as "宁波海星贸易有限公司" shows whole. The grid widens
// name columns to NameColumnCharacters on its own; this stays as the least
// width windows may still ask for.
inline constexpr int CompanyNameTwips = 2200;

// Characters of a name (customer, supplier, processor, product, address) a
// name column shows whole, and the most characters any column is widened to
// by its contents; the user can drag a column wider.
inline constexpr int NameColumnCharacters = 20;
inline constexpr int ColumnCharacterLimit = 30;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setSource(RecordSource* source);
    RecordSource* source() const { return source_; }

    // Display settings of a result column (letter case ignored), held by the
    // source (set before it is given, they are handed to it); set them before
    // or after the source is opened, then call applyColumns() if the grid is
    // already showing rows.
    GridColumn& column(const QString& name);
    // The columns shown and their order; empty (the default): every column of
    // the result in its order. The model keeps every column: the others are
    // hidden sections of the view.
    void setShownColumns(const QStringList& names);
    QStringList shownColumns() const;  // as shown now, left to right

    // In-grid editing: off by default. When on, a cell of the current row can
    // be edited when its row is editable (see setRowEditable), the column is
    // not read-only, belongs to the source's table and is none of the review,
    // issue and identity columns.
    void setEditable(bool on);
    bool isEditable() const { return editable_; }
    // Decides, on every change of the current row, whether that row may be edited.
    void setRowEditable(std::function<bool(int row)> rule);
    // Whether the current row may be edited now.
    bool currentRowEditable() const { return currentEditable_; }
    // The grid's current cell always moves into this column when the row changes.
    void setForcedColumn(const QString& name);

    // The text of a cell as the grid shows it (display format applied).
    QString text(int row, const QString& column) const;
    QString text(const QString& column) const;  // of the current row
    int currentRow() const;
    int columnOf(const QString& name) const;  // model column of a shown result column, -1 when not shown

    // Column widths given in twips: the least width of that column; the grid
    // still widens it to its heading and contents.
    void setColumnWidthTwips(const QString& name, int twips);

    // Whether a result column holds names of companies, processors, products
    // or addresses (客户名称, 供应商名称, 对方单位, 加工户, 品名, 地址, ...):
    // such a column is at least NameColumnCharacters wide.
    static bool isNameColumn(const QString& name);
    // Whether a result column is a row identity ("id", "ID", 生产总账id): a
    // key of the program, never shown to the user.
    static bool isIdentityColumn(const QString& name);

signals:
    void rowChanged(int row);
    void rowDoubleClicked(int row);
    // A key that would edit the current row (typed text, Delete, Backspace,
    // F2) pressed while that row may not be edited (a row-editability rule is
    // set and says no); sent before the key does its usual work. Keys that
    // move the cursor (arrows, Page Up/Down, Home/End, Tab) are not refused.
    void keyRefused(int key, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Applies widths and hidden columns (done by itself whenever the source is read anew).
    // Every column is as wide as its heading and the texts of the rows read
    // so far (up to ColumnCharacterLimit characters), a name column at least
    // NameColumnCharacters; a column the user has dragged keeps the user's
    // width; the last column fills what is left; identity columns are hidden.
    void applyColumns();

private:
    void sourceCurrentChanged(int row);
    void viewCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void decideEditability();
    int fittedWidth(int viewColumn) const;

    // Whether a result column is among the columns chosen (all when none are).
    bool chosen(int col) const;

    QPointer<RecordSource> source_;
    bool editable_ = false;
    bool currentEditable_ = false;
    std::function<bool(int)> rowEditable_;
    QString forcedColumn_;
    QHash<QString, GridColumn> pending_;  // by column name in lower case: settings made before a source was given
    QStringList chosen_;
    bool syncing_ = false;
    bool sizing_ = false;              // the grid itself is setting widths
    QHash<QString, int> userWidths_;   // by column name in lower case: widths the user dragged
};

}  // namespace cc
