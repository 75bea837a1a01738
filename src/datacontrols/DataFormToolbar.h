#pragma once
// The data-form toolbar shared by the packaging, customer order, purchase and
// stock production windows: 2 "退出", 4 "新增", 5 "删除", 6 "修改" (hidden),
// 7 "查询", 8 "存储", 9 "打印"; 1 and 3 are separators. "存储" starts
// disabled; "新增" disables 4, 5, 7 and 9 and enables 8, a completed "存储"
// does the reverse.

#include <QToolBar>

class QAction;

class DataFormToolbar : public QToolBar {
    Q_OBJECT
public:
    enum Button { Exit = 2, New = 4, Delete = 5, Modify = 6, Query = 7, Store = 8, Print = 9 };

    explicit DataFormToolbar(QWidget* parent = nullptr);

    // Button by its index (1 to 9); separators and unknown indexes give nullptr.
    QAction* button(int index) const;

    // The states after "新增" and after a completed "存储".
    void enterNewState();
    void enterStoredState();
    // Whether the window is between "新增" and a completed "存储".
    bool isAdding() const { return adding_; }

signals:
    void exitClicked();
    void newClicked();
    void deleteClicked();
    void modifyClicked();
    void queryClicked();
    void storeClicked();
    void printClicked();

private:
    QAction* add(int index, const QString& caption, void (DataFormToolbar::*signal)());
    QAction* buttons_[10] = {};
    bool adding_ = false;  // between "新增" and a completed "存储"
};
