#pragma once
// 公司内部规章制度: the firm's internal rules as rich text, one at a time,
// added, changed, deleted and printed through the built-in report DLtdZd.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmLtdZd;
}

namespace cc {
class RecordSource;
}  // namespace cc

class FrmLtdZd : public QWidget {
    Q_OBJECT
public:
    explicit FrmLtdZd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmLtdZd() override;

    void addOrStore();  // 添  加 / 保  存
    void edit();        // 修  改
    void deleteRule();  // 删  除
    void printRule();   // 打  印
    cc::RecordSource* source() const { return Adodc1; }
    bool isEditing() const { return editing_; }

    // The firm's texts of the report header, from Setup.ini.
    static QVariantMap firmFields();
    // Makes the built-in report DLtdZd use this subsystem's layout.
    static void registerReport();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showRule();
    void setLocked(bool locked);

    bool filling_ = false;
    // The rule text is open for typing (after 添  加 or 修  改): 保  存 stores it.
    bool editing_ = false;

    std::unique_ptr<Ui::FrmLtdZd> ui;
    cc::RecordSource* Adodc1;
};
