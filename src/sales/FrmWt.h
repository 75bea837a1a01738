#pragma once
// The sea-export consignment window "海运出口委托登记单": the shared list of
// consignment lines, each an item and a total quantity with the cartons,
// weights, size and volume its packaging data give; delete by item, clear,
// print, and the workbook "海运出口委托书" under EXCReport.

#include "core/Session.h"
#include <QWidget>

#include <memory>
#include <optional>

#include "masterdata/PackingStore.h"
#include "reports/Workbook.h"
#include "sales/ConsignmentStore.h"

namespace cc {
class RecordSource;
}
namespace Ui {
class FrmWt;
}

class FrmWt : public QWidget {
    Q_OBJECT
public:
    explicit FrmWt(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmWt() override;

    // The sheet of the workbook for the given lines (出口委托 rows, in order).
    static cc::Workbook workbookOf(const QList<QVariantMap>& lines);
    // Where the workbook is written: <program folder>/EXCReport/海运出口委托书.xlsx.
    static QString workbookPath();

public slots:
    void addLine();      //    添  加
    void deleteItem();   //    删  除
    void clearAll();     // 清空原有数据[&L]
    void printList();    //    打  印
    void exportWorkbook();  // 导出Excel报表

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cc::ConsignmentStore store() const;
    void itemTyped();
    void quantityTyped();

    std::unique_ptr<Ui::FrmWt> ui;
    cc::RecordSource* Adodc1;

    std::optional<cc::PackingInfo> packing_;
};
