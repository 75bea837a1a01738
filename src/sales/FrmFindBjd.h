#pragma once
// The quotation query "产品报价单查询": stored quotation headers and their
// product lines, narrowed by a text the quotation number must contain and
// one the product number must contain, with the photo of a listed product.
// It only reads.

#include "core/Session.h"
#include <QWidget>

#include <memory>

namespace cc {
class QuotationList;
class RecordSource;
class TypingPause;
}
namespace Ui {
class FrmFindBjd;
}

class FrmFindBjd : public QWidget {
    Q_OBJECT
public:
    explicit FrmFindBjd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmFindBjd() override;

    // The product number of the last photo lookup.
    QString colBh() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // listHeaders: the box was typed into after a click (the header list follows it).
    void numberTyped(bool listHeaders);
    void productTyped();
    void headerChosen(int row);
    // The lines of both boxes, and the photo of the first product matching
    // the product box (none without lines).
    void applyLineRule();

    std::unique_ptr<Ui::FrmFindBjd> ui;
    cc::QuotationList* lines_;  // the lines beside their photo
    cc::RecordSource* Adodc1;   // 报价产品明细, the lines' list
    cc::RecordSource* Adodc2;   // 报价单
    cc::TypingPause* numberPause_;
    cc::TypingPause* productPause_;
    // Set once the number box had the focus: only typing filters the headers,
    // not a number put there by a double-click.
    bool selDh_ = false;
};
