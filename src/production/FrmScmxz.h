#pragma once
// The production detail entry window "生产明细账": one order line of the
// production ledger split into entries per process step, each handed to a
// household or taken from stock ("库存") within 105 % of the order quantity.
// Opened modally by the ledger for one line; closing tells the ledger.

#include <QWidget>

#include "core/Session.h"
#include "production/ProductionStore.h"

namespace cc {
class DataGrid;
class RecordSource;
}
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

class FrmScmxz : public QWidget {
    Q_OBJECT
public:
    enum Button { Exit = 2, New = 4, Delete = 5, Modify = 6, Store = 7, Print = 8 };

    explicit FrmScmxz(const cc::Session& session, QWidget* parent = nullptr);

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

    QToolBar* Toolbar1;
    QAction* buttons_[9] = {};
    QLineEdit* TxtDh;
    QLineEdit* TxtHh;
    QLineEdit* TxtDds;
    QLineEdit* TxtJgh;
    QLineEdit* TxtNbz;
    QLineEdit* TxtSl;
    QLineEdit* TxtDw;
    QLineEdit* TxtDwhs;
    QLineEdit* TxtDj;
    QLineEdit* TxtPm;
    QLineEdit* TxtTc;
    QLineEdit* TxtHjsl;
    QPlainTextEdit* TxtBz;
    QLabel* LabDW1;
    QLabel* LabDw2;
    QLabel* LabDw3;
    QLabel* LabHsDw;
    QLabel* Label5;
    QLabel* Label12;
    QRadioButton* Opt[5];
    QPushButton* CmdXq;
    QCheckBox* Check1;
    QPushButton* CmdSave;
    cc::RecordSource* Adodc1;  // entries stored in this opening
    cc::RecordSource* Adodc2;  // remembered households of the item
    cc::RecordSource* AdoKC;   // stock items
    cc::DataGrid* DataGrid1;
    cc::DataGrid* DGKC;
    cc::DataGrid* DataGrid2;

    bool locked_ = false;
    QString step_ = QStringLiteral("加工");
    double orderQuantity_ = 0;  // the stored order quantity, never the rounded text
    QVariantList storedIds_;
    bool settingFactor_ = false;
};
