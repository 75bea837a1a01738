// The map of the windows (docs/windows.md) against the program: every window
// class of the source has its row, a window of the registry carries the
// caption the registry knows it by, and the stores and tests a row names
// exist. A new, renamed or re-captioned window fails here until the map
// follows it.
//
// engine-independent: it reads the registry and the source tree only.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "all/Windows.h"
#include "shell/WindowRegistry.h"

using namespace cc;

namespace {

struct Row {
    QString window;   // class name
    QString caption;  // Chinese caption
    QString role;
    QStringList stores;
    QStringList tests;
};

QString sourcePath(const QString& relative) { return QStringLiteral(CC_SOURCE_DIR "/") + relative; }

// `Name` pieces of a cell ("—" or empty gives none).
QStringList names(const QString& cell)
{
    QStringList out;
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    for (auto it = quoted.globalMatch(cell); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

QList<Row> mapRows()
{
    QFile f(sourcePath(QStringLiteral("docs/windows.md")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Row> rows;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("| `")))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 7)
            continue;
        rows << Row{names(cells[1]).value(0), cells[2].trimmed(), cells[3].trimmed(), names(cells[4]),
                    names(cells[5])};
    }
    return rows;
}

// Every window class of the source: a class named Frm…/frm…/MainFrm in a
// header of its own name, derived from a widget, a dialog or a window base.
QStringList windowClasses()
{
    static const QRegularExpression decl(
        QStringLiteral("^class ((?:[Ff]rm|MainFrm)\\w*) : public [\\w:]*(QWidget|QDialog|QMainWindow|Window|Register|Search)\\b"),
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    QDirIterator it(sourcePath(QStringLiteral("src")), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = decl.globalMatch(text); m.hasNext();)
            out << m.next().captured(1);
    }
    out.sort();
    return out;
}

bool existsUnder(const QString& folder, const QString& fileName)
{
    QDirIterator it(sourcePath(folder), {fileName}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext();
}

}  // namespace

class TestWindowMap : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }

    void everyWindowHasOneRow()
    {
        const QList<Row> rows = mapRows();
        QVERIFY2(!rows.isEmpty(), "docs/windows.md has no window rows");
        QStringList mapped;
        for (const Row& r : rows)
            mapped << r.window;
        const QStringList classes = windowClasses();
        QVERIFY(!classes.isEmpty());
        for (const QString& c : classes)
            QVERIFY2(mapped.count(c) == 1, qPrintable(c + QStringLiteral(" needs one row in docs/windows.md")));
        for (const QString& m : mapped)
            QVERIFY2(classes.contains(m), qPrintable(m + QStringLiteral(" is no window class of the source")));
    }

    void registeredWindowsCarryTheirCaption()
    {
        QHash<QString, Row> byWindow;
        for (const Row& r : mapRows())
            byWindow.insert(r.window, r);
        for (const QString& target : windows().targets()) {
            const WindowEntry* entry = windows().entry(target);
            if (!entry || !entry->create || !byWindow.contains(target))
                continue;  // a target served by another class, or one that opens nothing yet
            QCOMPARE(byWindow[target].caption, entry->caption);
        }
        for (const Row& r : byWindow) {
            QVERIFY2(!r.caption.isEmpty(), qPrintable(r.window + QStringLiteral(": no caption")));
            QVERIFY2(!r.role.isEmpty(), qPrintable(r.window + QStringLiteral(": no role")));
        }
    }

    void namedStoresAndTestsExist()
    {
        for (const Row& r : mapRows()) {
            for (const QString& s : r.stores)
                QVERIFY2(existsUnder(QStringLiteral("src"), s + QStringLiteral(".h")),
                         qPrintable(r.window + QStringLiteral(": no store ") + s));
            for (const QString& t : r.tests)
                QVERIFY2(existsUnder(QStringLiteral("tests"), t + QStringLiteral(".cpp")),
                         qPrintable(r.window + QStringLiteral(": no test ") + t));
        }
    }
};

QTEST_MAIN(TestWindowMap)
#include "tst_windowmap.moc"
