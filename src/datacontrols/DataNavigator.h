#pragma once
// The navigation bar of a record source: first, previous, next and last row,
// with a caption the window writes ("共检索到 " + n + " 条记录！" and the like).

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace cc {

class RecordSource;

class DataNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DataNavigator(RecordSource* source, QWidget* parent = nullptr);
    // A bar placed by a window's form before its record source exists; the
    // window hands the source over with setSource.
    explicit DataNavigator(QWidget* parent = nullptr) : DataNavigator(nullptr, parent) {}
    void setSource(RecordSource* source);

    void setCaption(const QString& caption);
    QString caption() const;
    RecordSource* source() const { return source_; }

private:
    void updateButtons();

    QPointer<RecordSource> source_;
    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
    QLabel* caption_;
};

}  // namespace cc
