// Setup.ini: the line scanner, the profile writer and sealed secrets.
// engine-independent
#include <QtTest>

#include <QStringEncoder>

#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "core/Secrets.h"
#include "support/TestHome.h"

using namespace cc;

// Checks reading and writing of Setup.ini, the sealing of secrets and the password functions. The
// ini tests put a path into the shared member file, fill that file through write() or directly,
// run ReadIni, WriteProfileString or RemoveProfileKey on it, and compare the value read or the raw
// bytes. The member therefore has to be set before write() or bytes() is called. The tests that
// need files or a key first create a local TestHome, which must outlive their checks.
class TestIni : public QObject {
    Q_OBJECT

    QString file;
    // Ends the last line with CR LF too and encodes in code page 936. The QFile closes when the
    // helper returns, so the text is on disk before the code under test opens it. A failed QVERIFY
    // leaves only this helper, not the calling test.
    void write(const QStringList& lines)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(toCp936(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // Gives the content undecoded, so that a test can check encoding, byte-order mark and line
    // ends, which a decoded text would hide.
    QByteArray bytes()
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void readIni_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString sec = QStringLiteral("[Setup Information]");
        QTest::newRow("plain") << QStringList{sec, "Server Name=srv"} << "Server Name" << "srv";
        QTest::newRow("last match wins") << QStringList{sec, "Server Name=a", "Server Name=b"} << "Server Name" << "b";
        QTest::newRow("blanks trimmed") << QStringList{sec, "Server Name=   srv  "} << "Server Name" << "srv";
        QTest::newRow("only blanks") << QStringList{sec, "Server Name=    "} << "Server Name" << "";
        QTest::newRow("first = separates") << QStringList{sec, "Password=a=b=c"} << "Password" << "a=b=c";
        QTest::newRow("letter case counts") << QStringList{sec, "server name=srv"} << "Server Name" << "";
        // The key is compared with the beginning of the line, not with the whole name before the
        // "=", so "Server" also finds "Server Name".
        QTest::newRow("prefix finds longer key") << QStringList{sec, "Server Name=srv"} << "Server" << "srv";
        // Holds only because letter case counts: "username" begins with "user", not with "User".
        QTest::newRow("User is not username") << QStringList{sec, "username=bob"} << "User" << "";
        // The blank before the "=" does no harm, as the key is a prefix and the value starts after
        // the "=".
        QTest::newRow("key written with blank") << QStringList{sec, "username =bob"} << "username" << "bob";
        // With no "=" to cut at, the whole trimmed line is the value.
        QTest::newRow("line without =") << QStringList{sec, "Server Name  "} << "Server Name" << "Server Name";
        // The key stands under [Other] and is still found, so the same key in a later section
        // would override it.
        QTest::newRow("sections ignored") << QStringList{"[Other]", "User=x", sec} << "User" << "x";
        QTest::newRow("no match") << QStringList{sec, "User=x"} << "DataBaseName" << "";
        QTest::newRow("chinese value") << QStringList{sec, "username=张三"} << "username" << "张三";
    }
    void readIni()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        testing::TestHome home(false);
        file = home.path(QStringLiteral("Setup.ini"));
        write(lines);
        QCOMPARE(ReadIni(file, key), expected);
    }

    void missingFileWritesSkeleton()
    {
        testing::TestHome home(false);
        file = setupIniPath();
        QCOMPARE(ReadIni(file, QStringLiteral("Server Name")), QString());
        QVERIFY(PathExists(file));
        QCOMPARE(QString::fromLatin1(bytes()),
                 QStringLiteral("[Setup Information]\r\nServer Name= \r\nUser= \r\nPassword= \r\n"));
        // The file exists this time: the single blank after "User=" is trimmed away, so the
        // skeleton reads as empty.
        QCOMPARE(ReadIni(file, QStringLiteral("User")), QString());
    }

    void writerReplacesOrAdds()
    {
        testing::TestHome home(false);
        file = home.path(QStringLiteral("Setup.ini"));
        // The lines set traps for the writer: the same key in another section, a key in other
        // letter case with a blank before the "=", and an empty line before the next section.
        write({"[Other]", "username=keep", "[Setup Information]", "Server Name=a", "UserName = old", "", "[Tail]", "x=1"});
        // Unlike ReadIni, the writer respects sections: username under [Other] stays. The trailing
        // blank of the key is dropped, and "UserName = old" is replaced in its place by the
        // spelling passed in.
        QVERIFY(WriteProfileString(file, SetupSection, QStringLiteral("username "), QStringLiteral("张三")));
        // No such key yet, so the line goes after the last filled line of the section, ahead of
        // the empty line before [Tail].
        QVERIFY(WriteProfileString(file, SetupSection, QStringLiteral("userselect "), QStringLiteral("1")));
        QCOMPARE(fromCp936(bytes()), QStringLiteral("[Other]\r\nusername=keep\r\n[Setup Information]\r\nServer Name=a\r\n"
                                                    "username=张三\r\nuserselect=1\r\n\r\n[Tail]\r\nx=1\r\n"));
        // Stored in code page 936, not UTF-8.
        QVERIFY(bytes().contains(QByteArray::fromHex("d5c5c8fd")));
        // Removal ignores letter case as well: USERSELECT takes out the line userselect=1.
        QVERIFY(RemoveProfileKey(file, SetupSection, QStringLiteral("USERSELECT")));
        QCOMPARE(ReadIni(file, QStringLiteral("userselect")), QString());
        // A file without the section gets it.
        QFile::remove(file);
        // Blanks around a value are written as given; only the key is trimmed. ReadIni would
        // return "sa" from this line.
        QVERIFY(WriteProfileString(file, SetupSection, QStringLiteral("User"), QStringLiteral(" sa ")));
        QCOMPARE(fromCp936(bytes()), QStringLiteral("[Setup Information]\r\nUser= sa \r\n"));
    }

    // A file saved by a UTF-8 editor (with or without the byte-order mark)
    // reads as UTF-8; one in code page 936 as before. A write keeps the
    // encoding (and the mark) the file was read in.
    void encodingKept_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QByteArray>("codec");
        // For the characters used here GB18030 gives the same bytes as code page 936.
        QTest::newRow("code page 936") << QByteArray() << QByteArray("GB18030");
        QTest::newRow("UTF-8") << QByteArray() << QByteArray("UTF-8");
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("UTF-8");
    }
    void encodingKept()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QByteArray, codec);
        // Builds both the input and the expected bytes, so a lost mark or a changed encoding shows
        // up as a difference. An empty mark adds nothing.
        const auto encode = [&](const QString& text) {
            QStringEncoder enc(codec.constData());
            return mark + QByteArray(enc.encode(text));
        };
        testing::TestHome home(false);
        file = home.path(QStringLiteral("Setup.ini"));
        {
            // The block closes the file before ReadIni opens it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The firm's name on the first line: the mark must not hide its key.
            f.write(encode(QStringLiteral("CompanyName=澄川制衣有限公司\r\n[Setup Information]\r\nUser=\r\n")));
        }
        QCOMPARE(ReadIni(file, QStringLiteral("CompanyName")), QStringLiteral("澄川制衣有限公司"));

        // The writer compares whole names: "User=" is not taken for username, and a new line is
        // added below it.
        QVERIFY(WriteProfileString(file, SetupSection, QStringLiteral("username"), QStringLiteral("张三")));
        QCOMPARE(bytes(), encode(QStringLiteral("CompanyName=澄川制衣有限公司\r\n[Setup Information]\r\nUser=\r\nusername=张三\r\n")));
        // Must leave username alone. Matching by prefix without regard to case would remove both
        // lines.
        QVERIFY(RemoveProfileKey(file, SetupSection, QStringLiteral("User")));
        QCOMPARE(bytes(), encode(QStringLiteral("CompanyName=澄川制衣有限公司\r\n[Setup Information]\r\nusername=张三\r\n")));
        QCOMPARE(ReadIni(file, QStringLiteral("username")), QStringLiteral("张三"));
    }

    void sealedSecrets()
    {
        testing::TestHome home(false);
        // The text holds "=" and ";", which mean something in ini files or connection strings, and
        // a character outside ASCII.
        const QString sealed = secrets::protect(QStringLiteral("p@ss=;word 密"));
        QVERIFY(sealed.startsWith(secrets::Marker));
        QVERIFY(!sealed.contains(QStringLiteral("p@ss")));
        QCOMPARE(secrets::unprotect(sealed), QStringLiteral("p@ss=;word 密"));
        // A value without the marker comes back unchanged, so settings stored in plain text can
        // still be read.
        QCOMPARE(secrets::unprotect(QStringLiteral("plain")), QStringLiteral("plain"));
        QString damaged = sealed;
        // Choosing between A and B guarantees that the character really changes, whatever the
        // sealed text holds there.
        damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        // A damaged value gives an empty string, not a wrong secret.
        QCOMPARE(secrets::unprotect(damaged), QString());
        QCOMPARE(QFile::permissions(secrets::machineKeyPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void passwordHashes()
    {
        testing::TestHome home(false);
        const QString stored = passwords::hash(QStringLiteral("secret"));
        QVERIFY(stored.startsWith(QStringLiteral("$argon2")));
        QVERIFY(passwords::verify(stored, QStringLiteral("secret")));
        // Blanks around the stored hash and around the typed password are both ignored.
        QVERIFY(passwords::verify(QStringLiteral("  ") + stored + QStringLiteral(" "), QStringLiteral("  secret ")));
        QVERIFY(!passwords::verify(stored, QStringLiteral("Secret")));
        // An empty password is a valid one if it was hashed, but in the next check an empty stored
        // value matches nothing, not even an empty password.
        QVERIFY(passwords::verify(passwords::hash(QString()), QString()));
        QVERIFY(!passwords::verify(QString(), QString()));
        // Text made by the old transform is not accepted as a hash, even for the right password.
        QVERIFY(!passwords::verify(passwords::EncodePwd(QStringLiteral("secret")), QStringLiteral("secret")));
    }

    void oldPasswordTransformRoundTrips()
    {
        // Covers the empty text, a blank inside, and U+00FF, the greatest code that fits in eight
        // bits.
        for (const QString& p : {QString(), QStringLiteral("a"), QStringLiteral("Pass word~1"), QStringLiteral("ÿ")}) {
            const QString t = passwords::EncodePwd(p);
            // Two characters come out for each one put in, plus one more pair: the empty text
            // gives 2, "a" gives 4 and "Pass word~1" gives 24.
            QCOMPARE(t.size(), 2 * (p.size() + 1));
            for (const QChar c : t)
                QVERIFY(c > QLatin1Char(' '));
            QCOMPARE(passwords::DecodePwd(t), p);
        }
    }
};

QTEST_MAIN(TestIni)
#include "tst_ini.moc"
