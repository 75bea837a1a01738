#pragma once
// The list grid of the windows: shows a record source a page at a time,
// keeps the source's current row and the grid's current row together, and
// writes an edited cell at once into its stored row by the row identity,
// under the source's write condition.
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

class RecordModel;

// How one result column is shown. Set through DataGrid::column(name), which
// returns the settings for chaining; applied whenever the source is read anew.
struct GridColumn {
    QString caption;     // header text; empty: the column name as the table records spell it
    int widthTwips = 0;  // 0: the grid's default width
    // Number display format (cc::num::format), e.g. "0", "\"￥\"#,##0.00", or
    // the reports' value map "map:1=半天;0=NO".
    QString format;
    bool readOnly = false;
    bool hidden = false;

    GridColumn& setCaption(const QString& c) { caption = c; return *this; }
    GridColumn& width(int twips) { widthTwips = twips; return *this; }
    GridColumn& displayFormat(const QString& f) { format = f; return *this; }
    GridColumn& setReadOnly(bool on = true) { readOnly = on; return *this; }
    GridColumn& hide(bool on = true) { hidden = on; return *this; }
};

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

    // Display settings of a result column (letter case ignored); set them
    // before or after the source is opened, then call applyColumns() if the
    // grid is already showing rows.
    GridColumn& column(const QString& name);
    // The columns shown and their order; empty (the default): every column of
    // the result in its order.
    void setShownColumns(const QStringList& names);
    QStringList shownColumns() const;  // as shown now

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
    int columnOf(const QString& name) const;  // view column of a result column, -1 when not shown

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

    QPointer<RecordSource> source_;
    RecordModel* model_ = nullptr;
    bool editable_ = false;
    bool currentEditable_ = false;
    std::function<bool(int)> rowEditable_;
    QString forcedColumn_;
    QHash<QString, GridColumn> columnSettings_;  // by column name in lower case
    QStringList chosen_;
    bool syncing_ = false;
    bool sizing_ = false;              // the grid itself is setting widths
    QHash<QString, int> userWidths_;   // by column name in lower case: widths the user dragged
    friend class RecordModel;
};

}  // namespace cc
