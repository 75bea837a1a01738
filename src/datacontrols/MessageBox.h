#pragma once
// Message boxes, input boxes, file dialogs and the print dialog of the whole
// program. Windows never use QMessageBox, QFileDialog or QPrintDialog directly: tests script the answers
// here and read back every box that was shown, and no test waits on a modal box.
//
// No box opens while a connection of this thread runs a transaction:
// a box standing open would hold the transaction's locks over every other
// workstation for as long as the user takes. Such a box is refused: it is
// not shown, the call gives the harmless answer (Ok, No or Cancel, the
// empty text) and the refusal is recorded (script::refused()), which fails
// the test that made it.

#include <QList>
#include <QString>

#include <functional>

class QFileDialog;
class QPrinter;
class QWidget;
namespace cc {
class DbError;
}

namespace cc::msg {

// Caption of a box that names none of its own.
inline const QString ProgramTitle = QStringLiteral("澄川软件ERP管理系统");

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// Shows a box and returns the button chosen.
Answer box(QWidget* parent, const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
           const QString& caption = {});
inline void info(QWidget* p, const QString& text, const QString& caption = {})
{
    box(p, text, Icon::Information, Buttons::Ok, caption);
}
inline void warn(QWidget* p, const QString& text, const QString& caption = {})
{
    box(p, text, Icon::Exclamation, Buttons::Ok, caption);
}
inline void critical(QWidget* p, const QString& text, const QString& caption = {})
{
    box(p, text, Icon::Critical, Buttons::Ok, caption);
}
// Yes/No question with the question icon; true for Yes.
inline bool ask(QWidget* p, const QString& text, const QString& caption = {})
{
    return box(p, text, Icon::Question, Buttons::YesNo, caption) == Answer::Yes;
}

// The same for a step that cannot be undone: No is the default button (the
// answer of Enter and of Esc).
bool askDefaultNo(QWidget* p, const QString& text, const QString& caption = {});

// A failed database read or write, as every window shows one:
// "错误描述:" ... ";错误代码:" ... under the caption given (the program title
// when none). Shown only where no transaction is running any more.
void dbError(QWidget* parent, const cc::DbError& e, const QString& caption = {});

// Input box: the typed text, or the empty text when cancelled (ok says which).
QString input(QWidget* parent, const QString& prompt, const QString& title = {}, const QString& defaultText = {},
              bool* ok = nullptr);
// File dialogs: the chosen path, or the empty text when cancelled.
QString openFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
QString saveFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
// The print dialog "打印" over printer: true when it was accepted (the printer
// then set up as the user chose), false when cancelled.
bool printDialog(QWidget* parent, QPrinter& printer);
// The file dialog the two above show (not shown yet): Qt's own dialog, whose
// list speaks the program's language whatever the system's locale is (a
// folder's and a file's kind, sizes in 字节, 千字节, 兆字节), its columns as
// wide as what they show; save for a file to write.
QFileDialog* fileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter, bool save);

// ---------------------------------------------------------------- scripting (tests)
namespace script {

struct Shown {
    enum Kind { Box, Input, OpenFile, SaveFile, Print } kind = Box;
    QString text;     // message or prompt
    QString caption;  // caption as shown (program title when none was given)
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    bool defaultNo = false;  // No is the default button
};

// From now on no box is shown: answers come from the queues below; an empty
// queue gives Ok, No or Cancel (the harmless choice) and the empty text.
void enable();
bool enabled();
void answer(Answer a);
// The next box is answered by calling act while it is "open" (what another
// workstation does meanwhile, say); act's answer is the button chosen.
void answerWith(std::function<Answer(const Shown&)> act);
void answerInput(const QString& text, bool ok = true);
void answerFile(const QString& path);
// Every print dialog from now on is answered by act (scripting enabled or
// not), which sets the printer up as a user would (a PDF file, a resolution)
// and returns false for a cancelled dialog. Without one a scripted print
// dialog is cancelled.
void answerPrint(std::function<bool(QPrinter& printer)> act);
const QList<Shown>& shown();
QStringList texts();  // the texts of every box shown, in order
void clear();         // forgets what was shown and queued (and the print answer)
// The boxes refused because a transaction was running, in order; take
// empties the record (the test support fails a test that leaves one).
const QList<Shown>& refused();
QList<Shown> takeRefused();

}  // namespace script

}  // namespace cc::msg
