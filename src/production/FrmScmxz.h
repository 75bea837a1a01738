#pragma once
// The production detail entry window "生产明细账": one order line of the
// production ledger split into entries per process step, each handed to a
// household or taken from stock ("库存") within 105 % of the order quantity.
// Opened modally by the ledger for one line; closing tells the ledger.

#include <QWidget>

#include <memory>

#include "core/Session.h"
#include "production/ProductionStore.h"

namespace cc {
class RecordSource;
}
namespace Ui {
class FrmScmxz;
}
class QAction;
class QRadioButton;

class FrmScmxz : public QWidget {
    Q_OBJECT
public:
    enum Button { Exit = 2, New = 4, Delete = 5, Modify = 6, Store = 7, Print = 8 };

    explicit FrmScmxz(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmScmxz() override;

    // The form at its drawn size, larger where its content needs it: the
    // window opens so where the screen allows, and scrolls where it does not.
    QSize sizeHint() const override;

    // Fills the boxes for one ledger line, as the ledger hands it over:
    // order number and item as listed, the order unit,
    // the stored order quantity and the item's inner packing.
    void postLine(const QString& orderNo, const QString& itemNo, const QString& unit, double quantity,
                  const QString& innerPacking);

    void Lock_Text();
    void AddNewMx();
    void SaveMx();

    QString step() const { return step_; }
    bool stockMode() const;
    // The entries stored during this opening.
    const QVariantList& storedIds() const { return storedIds_; }

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    cc::Session session_;
    QString orderUnit_;  // the order line's unit, trimmed
    cc::ProductionStore store() const;
    QString orderUnit() const;
    void itemDefaults();
    void applyStepDefault();
    void stepChosen(int index);
    void unitTyped();
    void applyUnitRule(bool switchBox);
    void factorTyped();
    void quantityTyped();
    void householdTyped();
    // The household or stock list of the item and the mode the household
    // box gives; the focus stays where it is.
    void showHouseholds();
    void householdPicked();
    void stockTyped();
    void stockPicked();
    void showEntries();
    void setStoredState(bool stored);
    cc::DetailEntry typedEntry() const;
    QWidget* boxOf(cc::DetailField field) const;

    std::unique_ptr<Ui::FrmScmxz> ui;
    QSize formSize_;  // the size the form is drawn at
    QAction* buttons_[9] = {};
    QRadioButton* Opt[5];  // the form's Opt1 to Opt5, the process steps in order
    cc::RecordSource* Adodc1;  // entries stored in this opening
    cc::RecordSource* Adodc2;  // remembered households of the item
    cc::RecordSource* AdoKC;   // stock items

    bool locked_ = false;
    QString step_ = QStringLiteral("加工");
    double orderQuantity_ = 0;  // the stored order quantity, never the rounded text
    QVariantList storedIds_;
    bool settingFactor_ = false;
};
