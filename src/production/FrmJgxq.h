#pragma once
// Processing details of one order line (its order and item number, handed
// over by the entry window): every entry of the line, filtered by household and remark, with what is done and what remains
// per step. A reviewer may correct unissued entries in the list. A frameless
// dialog that closes on a right click and centres itself when activated.

#include <QDialog>

#include <memory>

#include "core/Session.h"
#include "production/ProductionStore.h"

namespace cc {
class RecordSource;
}
namespace Ui {
class FrmJgxq;
}

class FrmJgxq : public QDialog {
    Q_OBJECT
public:
    FrmJgxq(const QString& orderNo, const QString& itemNo, const cc::Session& session,
            QWidget* parent = nullptr);
    ~FrmJgxq() override;

    // Lists the line's entries under the filters and writes the summary.
    void showEntries();
    // Sum of 换算合计 over the listed entries of one step (empty counts 0).
    double JiSuan(const QString& step);
    // Writes one corrected cell through the store (reviewers only).
    void editCell(int row, const QString& column, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString orderNo_;
    QString itemNo_;
    QString reviewer_;  // who may correct entries; empty: nobody
    std::unique_ptr<Ui::FrmJgxq> ui;
    cc::RecordSource* Adodc1;
};
