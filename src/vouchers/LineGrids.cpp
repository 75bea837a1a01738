#include "vouchers/LineGrids.h"

#include <QLabel>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/BackgroundRead.h"
#include "core/LineEdit.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "production/ProductionStore.h"

namespace cc::vouchers {

namespace {
// A reviewer's name of six characters ("系统管理员" and longer).
constexpr int ReviewerNameTwips = 1400;
}  // namespace

QStringList lineColumns(const VoucherKind& kind, LineView view)
{
    QStringList columns;
    switch (kind.letter.unicode()) {
    case 'C':
        columns = {"单号", "采购日期", "供应商编号", "供应商名称", "货号", "数量", "单位", "单价", "采购方式", "是否开单",
                   "备注", "凭证号", "审核人", "CK"};
        break;
    case 'J':
        columns = {"日期", "单号", "货号", "订单数量", "内包装", "加工户", "加工数量", "单位", "单价", "提成", "是否开单",
                   "生产流程", "备注", "凭证号"};
        columns << (view == LineView::Review ? QStringList{"审核人", "CK", "换算合计"} : QStringList{"换算合计", "CK"});
        break;
    default:
        columns = {"日期", "单号", "品名", "加工户", "数量", "单位", "单价", "提成", "是否开单", "备注", "凭证号",
                   "审核人", "主管", "CK"};
    }
    return columns;
}

QList<LineGrid> makeLineGrids(QWidget* window, const Session& session, const QList<DataGrid*>& grids, LineView view)
{
    const bool reviewFormats = view == LineView::Review;
    QList<LineGrid> out;
    for (int i = 0; i < 3; ++i) {
        LineGrid g;
        g.kind = &kinds().at(i);
        g.source = listSource(window, session.db, g.kind->table);
        g.grid = grids.at(i);
        g.grid->setSource(g.source);
        g.grid->setShownColumns(lineColumns(*g.kind, view));
        g.grid->column(QStringLiteral("是否开单")).displayFormat(QStringLiteral("map:1=是;0=否"));
        // The reviewer's name whole, also when the review writes it after the list was sized.
        g.grid->column(QStringLiteral("审核人")).width(ReviewerNameTwips);
        const bool stock = g.kind->letter == QLatin1Char('K');
        // CK reads True or False in the review window's purchase and
        // processing lists and the issuing window's processing list; the
        // other lists show the stored number.
        const bool trueFalse = !stock && (reviewFormats || g.kind->letter == QLatin1Char('J'));
        g.grid->column(QStringLiteral("CK")).displayFormat(trueFalse ? QStringLiteral("map:1=True;0=False")
                                                                     : QStringLiteral("map:1=1;0=0"));
        if (!stock)
            g.grid->column(QStringLiteral("单价")).displayFormat(QStringLiteral("\"￥\"#,##0.000"));
        if (g.kind->letter == QLatin1Char('J'))
            g.grid->column(QStringLiteral("提成"))
                .displayFormat(reviewFormats ? QStringLiteral("\"￥\"#,##0.00") : QStringLiteral("\"￥\"#,##0.000"));
        if (reviewFormats && g.kind->letter == QLatin1Char('J'))
            g.grid->column(QStringLiteral("加工数量")).displayFormat(QStringLiteral("0"));
        if (!reviewFormats && g.kind->letter == QLatin1Char('C'))
            g.grid->column(QStringLiteral("数量")).displayFormat(QStringLiteral("0"));
        // Edits only while a line is neither reviewed nor issued, checked
        // again when written (a line reviewed meanwhile elsewhere is refused).
        g.source->setWriteCondition(QStringLiteral("CK = 0 AND 是否开单 = 0"));
        g.grid->setEditable(true);
        RecordSource* source = g.source;
        // Each edit goes to the store that owns the line's rule: a
        // processing line's amount and the 105 % limit of its step as the
        // processing details check them, a purchase or stock production
        // line's amount; on an unreviewed, unissued line only.
        const QString table = g.kind->table;
        source->setCellWriter([table](const Db& db, const QVariant& id, const QString& column, const QVariant& value) {
            editLine(db, table, id, column, value);
        });
        g.grid->setRowEditable([source](int row) { return source->value(row, QStringLiteral("CK")).toInt() == 0; });
        out << g;
    }
    return out;
}

void editLine(const Db& db, const QString& table, const QVariant& id, const QString& column, const QVariant& value)
{
    if (table != QStringLiteral("生产明细账")) {
        lines::editUnreviewed(db, table, id, column, value);
        return;
    }
    QString message;
    switch (ProductionStore(db).editDetail(id, column, value, &message, true)) {
    case ProductionStore::EditResult::Written: return;
    case ProductionStore::EditResult::Stale: throw Refused{};
    case ProductionStore::EditResult::LimitRefused:
    case ProductionStore::EditResult::Invalid: throw Refused{message};
    }
}

QString partyCaption(const VoucherKind& kind)
{
    return kind.letter == QLatin1Char('C') ? QStringLiteral("供应商名称") : QStringLiteral("加工户姓名");
}

ListQuery showLines(const QList<LineGrid>& grids, const LineGrid& shown, QLabel* partyLabel, const QString& party)
{
    for (const LineGrid& other : grids)
        other.grid->setVisible(other.grid == shown.grid);
    partyLabel->setText(partyCaption(*shown.kind));
    QVariantList params;
    const QString contains = shown.source->db().contains(shown.kind->table, shown.kind->partyColumn, party, params);
    return ListQuery::from(shown.kind->table).where(contains, params);
}

QVariantList idsRead(RecordSource* source)
{
    // The rows read so far are the ones the user saw, as they were listed: a
    // line reviewed or deleted elsewhere since stays among them, so that the
    // review finds fewer lines than listed and refuses.
    QVariantList ids;
    if (!source->isOpen())
        return ids;
    QSet<QString> seen;
    const int read = source->fetchedRows();
    for (int row = 0; row < read; ++row) {
        const QVariant id = source->rowId(row);
        if (id.isValid() && !seen.contains(id.toString())) {
            seen.insert(id.toString());
            ids << id;
        }
    }
    return ids;
}

bool hasUnreadRows(RecordSource* source)
{
    return source->isOpen() && (source->fetchedRows() < source->rowCount() || source->canFetchMore());
}

QVariantList allIds(const Db& db, const ListQuery& list, const QVariantList& read)
{
    // The pages not read yet are taken as the list stands now.
    QVariantList ids = read;
    QSet<QString> seen;
    for (const QVariant& id : read)
        seen.insert(id.toString());
    ListQuery rest = list;
    rest.columns = {list.identityColumn()};
    QVariantList params;
    QSqlQuery q = db.query(rest.selectSql(db, params), params);
    while (q.next()) {
        const QVariant id = q.value(0);
        if (!seen.contains(id.toString()))
            ids << id;
    }
    return ids;
}

void NewestRead::start(QWidget* owner, const Db& db, const QString& sql, const QVariantList& params,
                       std::function<void(const QVector<QVariant>&)> show)
{
    const quint64 mine = ++*last_;
    awaited_ = mine;
    const auto last = last_;
    BackgroundRead::start(
        db, sql, params, owner,
        [this, owner, mine, db, sql, params, show = std::move(show)](const BackgroundRead::Result& r) {
            if (*last_ != mine)
                return;  // a newer reading follows
            awaited_ = 0;
            QVector<QVariant> row = r.rows.value(0);
            if (!r.ok) {
                const auto again = ui::attempt(owner, [&] {
                    QVector<QVariant> read;
                    QSqlQuery q = db.query(sql, params);
                    if (q.next())
                        for (int i = 0; i < q.record().count(); ++i)
                            read << q.value(i);
                    return read;
                });
                if (!again)
                    return;
                row = *again;
            }
            show(row);
        },
        [last, mine] { return *last == mine; });
}

void NewestRead::start(QWidget* owner, const Db& db,
                       std::function<void(const Db&, const std::function<bool()>& overtaken)> job,
                       std::function<void()> show)
{
    const quint64 mine = ++*last_;
    awaited_ = mine;
    const auto last = last_;
    auto outcome = std::make_shared<Outcome>();
    BackgroundRead::run(
        db, owner,
        [job = std::move(job), last, mine, outcome](const Db& conn) {
            *outcome = Outcome::of([&] { job(conn, [last, mine] { return *last != mine; }); });
        },
        [this, owner, mine, outcome, show = std::move(show)] {
            if (*last_ != mine)
                return;  // a newer reading follows
            awaited_ = 0;
            if (ui::show(owner, *outcome))
                show();
        });
}

}  // namespace cc::vouchers
