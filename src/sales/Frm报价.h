#pragma once
// The quotation lines window (caption: the firm's name + "－－产品报价"):
// products of pet picked with their photo are collected as scratch lines
// (lsbjd) under the quotation number, printed through the built-in report
// Dcpbjd, exported to a workbook, and appended to the quotation's lines
// (报价产品明细) when the window closes.

#include "core/Session.h"
#include <QWidget>

#include <memory>

class QCloseEvent;
namespace cc {
class RecordSource;
class QuotationList;
class QuoteStore;
class Workbook;
}
namespace Ui {
class Frm报价;
}

class Frm报价 : public QWidget {
public:
    explicit Frm报价(const cc::Session& session, const QString& quoteNo = {}, QWidget* parent = nullptr);
    ~Frm报价() override;

    // The built-in report of the quotation, with its layout of the sales windows.
    static void registerReport();
    // The exported sheet "报价单": the nine column names, then one row per scratch line.
    static cc::Workbook workbookOf(const QList<QVariantMap>& lines);

    void addProduct();   // 添加到报价单[&A]
    void deleteLine();   // 删除[&D]
    void printQuote();   // 生成报价单[&N]
    void exportLines();  // 生成EXCEL表

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    cc::QuoteStore store() const;
    void productTyped();
    void enableLineButtons(bool on);
    void openProducts(const QString& exactNumber);

    std::unique_ptr<Ui::Frm报价> ui;
    cc::QuotationList* products_;  // the products beside their photo
    cc::RecordSource* Adodc1;      // pet, the products' list
    cc::RecordSource* Adodc2;      // lsbjd
    // Set once the product box had the focus, cleared by a click on the
    // product grid: only typing filters the products.
    bool js_ = false;
    bool copied_ = false;
};
