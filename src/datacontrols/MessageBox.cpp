/*
 * Takes every box, file dialog and print dialog through the same steps: refusal while this thread
 * has a transaction open, then a scripted answer, and only then a real modal dialog. The script
 * state is one static object for the whole process: the script functions fill it, and the dialogs
 * take answers from the front and record what was shown. Because refusal comes first, a refused
 * box uses up no queued answer and is missing from the shown ones. Queued answers count only once
 * scripting is enabled; the print handler works without that.
 */
#include "datacontrols/MessageBox.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QTreeView>
#include <memory>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QQueue>

#include <variant>

#include "core/Db.h"

namespace cc::msg {

namespace script {
namespace {
// The three queues lose one entry per dialog answered, while print stays set and serves every
// print dialog until clear drops it.
struct State {
    bool enabled = false;
    // Plain answers and callbacks share one queue, so they are taken in exactly the order they
    // were queued.
    QQueue<std::variant<Answer, std::function<Answer(const Shown&)>>> answers;
    QQueue<QPair<QString, bool>> inputs;
    QQueue<QString> files;
    std::function<bool(QPrinter&)> print;
    QList<Shown> shown;
    QList<Shown> refused;
};
State& state()
{
    // Built on first use, so it exists whichever function is called first.
    static State s;
    return s;
}
}  // namespace

void enable() { state().enabled = true; }
bool enabled() { return state().enabled; }
void answer(Answer a) { state().answers.enqueue(a); }
void answerWith(std::function<Answer(const Shown&)> act) { state().answers.enqueue(std::move(act)); }
void answerInput(const QString& text, bool ok) { state().inputs.enqueue({text, ok}); }
void answerFile(const QString& path) { state().files.enqueue(path); }
void answerPrint(std::function<bool(QPrinter&)> act) { state().print = std::move(act); }
const QList<Shown>& shown() { return state().shown; }
QStringList texts()
{
    QStringList out;
    for (const Shown& s : state().shown)
        out << s.text;
    return out;
}
const QList<Shown>& refused() { return state().refused; }
// The exchange hands the list over and leaves an empty one, so a second call returns nothing until
// another box is refused.
QList<Shown> takeRefused() { return std::exchange(state().refused, {}); }
void clear()
{
    // enabled and refused are left alone on purpose of use: scripting stays on, and a refusal is
    // kept until takeRefused collects it.
    State& s = state();
    s.answers.clear();
    s.inputs.clear();
    s.files.clear();
    s.print = {};
    s.shown.clear();
}
}  // namespace script

namespace {

// True (and the box recorded as refused) while a connection of this thread
// runs a transaction.
bool refusedInTransaction(const script::Shown& box)
{
    if (!Db::anyTransactionOpen())
        return false;
    script::state().refused << box;
    qWarning("box refused inside a transaction: %s", qPrintable(box.text));
    return true;
}

// Picks the answer that commits to nothing: Cancel where there is one, otherwise No, and Ok only
// when the box has no other button.
Answer harmless(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    // Reached only by a value outside the enumerators; it keeps every path returning an answer.
    return Answer::Ok;
}

}  // namespace

namespace {
// box and askDefaultNo both end here and differ only in defaultNo, so scripted and real boxes
// follow the same rules for both.
Answer showBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons, const QString& caption, bool defaultNo)
{
    const QString title = caption.isEmpty() ? ProgramTitle : caption;
    if (refusedInTransaction({script::Shown::Box, text, title, icon, buttons, defaultNo}))
        return harmless(buttons);
    if (script::enabled()) {
        auto& s = script::state();
        // Recorded before it is answered, so a callback already finds this box as the last entry
        // of shown().
        s.shown << script::Shown{script::Shown::Box, text, title, icon, buttons, defaultNo};
        if (s.answers.isEmpty())
            return harmless(buttons);
        // Taken off the queue before it is used, so a callback that opens another box gets the
        // next answer and not itself again.
        const auto next = s.answers.dequeue();
        if (const auto* a = std::get_if<Answer>(&next))
            return *a;
        // A copy, because the callback may open more boxes; each appends to the list and could
        // move the entry a reference points to.
        const script::Shown shownNow = s.shown.last();
        return std::get<1>(next)(shownNow);
    }
    QMessageBox mb(parent);
    mb.setWindowTitle(title);
    mb.setText(text);
    switch (icon) {
    case Icon::None: mb.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: mb.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
    case Icon::Question: mb.setIcon(QMessageBox::Question); break;
    }
    // Buttons this box does not have stay null, and the code after exec relies on that to tell
    // which choices exist.
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    switch (buttons) {
    case Buttons::Ok: ok = mb.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole); break;
    case Buttons::OkCancel:
        ok = mb.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        cancel = mb.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        break;
    case Buttons::YesNo:
        yes = mb.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        no = mb.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        break;
    case Buttons::YesNoCancel:
        yes = mb.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        no = mb.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        cancel = mb.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        break;
    }
    // no is null for Ok and OkCancel, where defaultNo has no effect. The default button covers
    // Enter, the escape button Esc and closing the window.
    if (defaultNo && no) {
        mb.setDefaultButton(qobject_cast<QPushButton*>(no));
        mb.setEscapeButton(no);
    }
    mb.exec();
    QAbstractButton* clicked = mb.clickedButton();
    // The null test matters: with no button clicked, clicked and a missing yes would both be null
    // and compare equal, so an Ok box would answer Yes.
    if (clicked && clicked == yes)
        return Answer::Yes;
    if (clicked && clicked == no)
        return Answer::No;
    if (clicked && clicked == ok)
        return Answer::Ok;
    // No known button was clicked: the fallback runs Cancel, No, Ok, the same order of preference
    // as harmless.
    if (cancel)
        return Answer::Cancel;
    return no ? Answer::No : Answer::Ok;
}
}  // namespace

Answer box(QWidget* parent, const QString& text, Icon icon, Buttons buttons, const QString& caption)
{
    return showBox(parent, text, icon, buttons, caption, false);
}

bool askDefaultNo(QWidget* p, const QString& text, const QString& caption)
{
    return showBox(p, text, Icon::Question, Buttons::YesNo, caption, true) == Answer::Yes;
}

void dbError(QWidget* parent, const cc::DbError& e, const QString& caption)
{
    critical(parent, e.boxText(), caption);
}

QString input(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    const QString caption = title.isEmpty() ? ProgramTitle : title;
    if (refusedInTransaction({script::Shown::Input, prompt, caption, Icon::None, Buttons::OkCancel})) {
        if (ok)
            *ok = false;
        return {};
    }
    if (script::enabled()) {
        auto& s = script::state();
        s.shown << script::Shown{script::Shown::Input, prompt, caption, Icon::None, Buttons::OkCancel};
        // An empty queue acts as a cancelled box. A pair queued with false gives the empty text
        // even if it carries some: {"5", false} returns "" and sets ok to false. defaultText plays
        // no part here, so a test must queue the text it wants.
        const auto answer = s.inputs.isEmpty() ? qMakePair(QString(), false) : s.inputs.dequeue();
        if (ok)
            *ok = answer.second;
        return answer.second ? answer.first : QString();
    }
    // The dialog's own buttons would read OK/Cancel; the program speaks Chinese.
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QString text = dialog.textValue();
    // Accepting an empty box returns the same empty text as cancelling, so only ok tells the two
    // apart.
    if (ok)
        *ok = accepted;
    return accepted ? text : QString();
}

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // A file dialog has no message, so its caption is recorded as the text too and turns up in
    // texts().
    if (refusedInTransaction({script::Shown::OpenFile, caption, caption, Icon::None, Buttons::OkCancel}))
        return {};
    if (script::enabled()) {
        auto& s = script::state();
        s.shown << script::Shown{script::Shown::OpenFile, caption, caption, Icon::None, Buttons::OkCancel};
        // Open and save dialogs draw on the same queue, so paths must be queued in the order the
        // dialogs come up.
        return s.files.isEmpty() ? QString() : s.files.dequeue();
    }
    // The dialog also has a parent, which would keep it until the parent goes; the unique_ptr
    // deletes it as soon as the path has been read.
    std::unique_ptr<QFileDialog> dialog(fileDialog(parent, caption, dir, filter, false));
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (refusedInTransaction({script::Shown::SaveFile, caption, caption, Icon::None, Buttons::OkCancel}))
        return {};
    if (script::enabled()) {
        auto& s = script::state();
        s.shown << script::Shown{script::Shown::SaveFile, caption, caption, Icon::None, Buttons::OkCancel};
        return s.files.isEmpty() ? QString() : s.files.dequeue();
    }
    std::unique_ptr<QFileDialog> dialog(fileDialog(parent, caption, dir, filter, true));
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
}

namespace {
// The file list as the program shows it: the kind of a folder or file by its
// type's Chinese name, and sizes in Chinese units (Qt's list names a folder
// "Folder" and writes sizes as "KiB" in any language).
class FileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // The order must match the columns of QFileSystemModel, since these values are used as its
    // column numbers.
    enum Column { Name, Size, Kind, Date };

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Only the displayed text of two columns is replaced; icons, alignment and the other roles
        // pass through unchanged.
        if (!files || role != Qt::DisplayRole || (index.column() != Size && index.column() != Kind))
            return QIdentityProxyModel::data(index, role);
        // index belongs to this proxy, and fileInfo understands only the source model's own
        // indexes, hence the mapping.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == Kind)
            return QMimeDatabase().mimeTypeForFile(info).comment();
        return info.isDir() ? QString() : size(info.size());
    }

    // Divides by 1024 until the value fits its unit: 1023 stays in bytes, 1536 becomes 1.5 千字节 and
    // 1048576 becomes 1.0 兆字节.
    static QString size(qint64 bytes)
    {
        static const QStringList units = {QStringLiteral("千字节"), QStringLiteral("兆字节"), QStringLiteral("吉字节")};
        if (bytes < 1024)
            return QStringLiteral("%1 字节").arg(bytes);
        double value = double(bytes) / 1024;
        int unit = 0;
        // The second test stops at the last unit, so larger sizes stay in 吉字节 with a value of 1024
        // or more.
        while (value >= 1024 && unit + 1 < units.size()) {
            value /= 1024;
            ++unit;
        }
        return QStringLiteral("%1 %2").arg(QLocale().toString(value, 'f', 1), units[unit]);
    }
};
}  // namespace

// Returns a new dialog that has not been run; openFileName and saveFileName take ownership of it
// and run it.
QFileDialog* fileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter, bool save)
{
    auto* dialog = new QFileDialog(parent, caption, dir, filter);
    // Comes first because the proxy model and the child widgets looked up below belong to Qt's own
    // dialog; a native one has neither.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only a file that exists, while saving must allow a name that is not there
    // yet.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setProxyModel(new FileList(dialog));
    // Enter opens (or saves), and the captions of the boxes reach their boxes by their keys.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        for (QAbstractButton* b : buttons->buttons())
            if (auto* p = qobject_cast<QPushButton*>(b); p && buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                p->setDefault(true);
    // These are object names inside Qt's dialog. A label that is not found is skipped, so a
    // mismatch costs only the shortcut key.
    for (const auto& [label, box] : {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}})
        if (auto* l = dialog->findChild<QLabel*>(QLatin1String(label)))
            l->setBuddy(dialog->findChild<QWidget*>(QLatin1String(box)));
    // The size, kind and date as wide as what they show; the name takes the rest.
    if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        // Otherwise the last column, the date, would take the spare width that is meant for the
        // name.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(FileList::Name, QHeaderView::Stretch);
        for (int c : {FileList::Size, FileList::Kind, FileList::Date})
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    return dialog;
}

bool printDialog(QWidget* parent, QPrinter& printer)
{
    const QString caption = QStringLiteral("打印");
    const script::Shown shown{script::Shown::Print, caption, caption, Icon::None, Buttons::OkCancel};
    if (refusedInTransaction(shown))
        return false;
    auto& s = script::state();
    // A print handler is enough by itself to replace the real dialog. With scripting enabled but
    // no handler, the result below is false, as if cancelled.
    if (script::enabled() || s.print) {
        s.shown << shown;
        return s.print && s.print(printer);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(caption);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace cc::msg
