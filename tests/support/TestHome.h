#pragma once
// Test fixture: a temporary program folder with its own Setup.ini and a
// fresh database on the engine under test (CC_TEST_ENGINE = sqlite or pg).
// Message boxes are scripted for the whole test process.

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

#include "app/Db.h"

namespace testing {

// The administrator password every test database starts with.
inline const QString AdminPassword = QStringLiteral("admin-pw");

class TestHome {
public:
    // Creates the folder and, with a database, points DbSettings at it.
    explicit TestHome(bool connect = true);
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    static schema::Engine engine();
    static bool isPostgres() { return engine() == schema::Engine::Postgres; }

    QString dir() const { return dir_.path(); }
    QString path(const QString& relative) const;
    // Settings of the test database (fresh for this fixture).
    const cc::ConnSpec& spec() const { return spec_; }
    // Writes Setup.ini naming the test database (password in clear text).
    void writeSetupIni(const QStringList& extraLines = {}) const;
    // Writes Setup.ini with exactly these lines (CRLF, code page 936).
    void writeRawSetupIni(const QStringList& lines) const;
    // DbSettings <- spec, ConnStr rebuilt.
    void connect() const;
    // The program's connection to the test database (tables created).
    cc::Db db() const;
    // Another workstation's connection to the same database.
    cc::Db otherWorkstation(const QString& name = QStringLiteral("other")) const;
    // Adds a user; returns its id.
    QVariant addUser(const QString& login, const QString& name, const QString& password,
                     const QVariantMap& rights = {}) const;

private:
    QTemporaryDir dir_;
    cc::ConnSpec spec_;
    QString pgDatabase_;
};

// The open top-level widget of the given class (nullptr when none).
template <class W>
W* openWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Closes and deletes every top-level window.
void closeAllWindows();

// Runs step inside the program's event loop and tells whether the program
// was still running a moment later (closing what the user saw last must not
// end it while another window of the program is open).
bool programGoesOnAfter(const std::function<void()>& step);

}  // namespace testing
