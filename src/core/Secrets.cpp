#include "core/Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <sodium.h>

namespace cc::secrets {

namespace {

void initSodium()
{
    static const bool ok = sodium_init() >= 0;
    Q_UNUSED(ok);
}

QByteArray readKey(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = f.readAll();
    return key.size() == int(crypto_secretbox_KEYBYTES) ? key : QByteArray();
}

struct MachineKey {
    QByteArray bytes;
    bool stored = false;  // on disk, so that the next start opens what is sealed now
};

// Draws a key and stores it at path: created only when absent, readable by
// its owner alone, so that two instances starting together keep one key, the
// first one's; a damaged key (it opens nothing any more) is replaced.
QByteArray storeFreshKey(const QString& path)
{
    QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(fresh.data(), fresh.size());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key;
    if (!QFileInfo::exists(path)) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const bool written = out.write(fresh) == fresh.size() && out.flush();
            out.close();
            if (!written)
                out.remove();
        }
        for (int tries = 0; key.isEmpty() && tries < 20; ++tries) {
            key = readKey(path);
            if (key.isEmpty() && QFileInfo(path).isFile())
                QThread::msleep(25);  // the other instance is writing it
            else
                break;
        }
    } else if (QFileInfo(path).isFile()) {
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            out.write(fresh);
            if (out.commit())
                key = readKey(path);
        }
    }
    return key;
}

MachineKey machineKey()
{
    initSodium();
    // A stored key is kept for the run. A key that could not be stored is
    // kept too, so that this run opens what it sealed, but storing is tried
    // again at each use: the place may have been put right meanwhile.
    static QHash<QString, MachineKey> cache;
    const QString path = machineKeyPath();
    const auto it = cache.constFind(path);
    if (it != cache.constEnd() && it->stored)
        return *it;
    QByteArray key = readKey(path);
    if (key.isEmpty())
        key = storeFreshKey(path);
    MachineKey k;
    if (!key.isEmpty()) {
        k = MachineKey{key, true};
    } else if (it != cache.constEnd()) {
        k = *it;
    } else {
        k.bytes = QByteArray(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(k.bytes.data(), k.bytes.size());
    }
    cache.insert(path, k);
    return k;
}

}  // namespace

QString machineKeyPath()
{
    const QString env = qEnvironmentVariable("CHENGCHUAN_MACHINE_KEY");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("chengchuan-erp/machine.key"));
}

bool isProtected(const QString& stored) { return stored.startsWith(Marker); }

bool machineKeyStored() { return machineKey().stored; }

QString protect(const QString& plain)
{
    const QByteArray key = machineKey().bytes;
    const QByteArray msg = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(msg.constData()),
                          msg.size(), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
    return Marker + QString::fromLatin1(out.toBase64());
}

std::optional<QString> open(const QString& stored)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray key = machineKey().bytes;
    const QByteArray box = QByteArray::fromBase64(stored.mid(Marker.size()).trimmed().toLatin1());
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const int cipherLen = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherLen - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   cipherLen, nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

QString unprotect(const QString& stored) { return open(stored).value_or(QString()); }

}  // namespace cc::secrets

namespace cc::passwords {

namespace {
bool& fastHashing()
{
    static bool fast = false;
    return fast;
}
}  // namespace

void useFastHashingForTests(bool fast) { fastHashing() = fast; }

QString hash(const QString& password)
{
    if (sodium_init() < 0)
        return {};
    const QByteArray pw = password.trimmed().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Verification reads the parameters from the hash, so hashes made with
    // the cheap test parameters still verify.
    const bool fast = fastHashing();
    const auto ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), ops, mem) != 0)
        return {};
    return QString::fromLatin1(out);
}

QString hashEarlierForm(const QString& earlierText)
{
    const QString h = hash(earlierText.trimmed());
    return h.isEmpty() ? QString() : EarlierFormMarker + h;
}

bool verify(const QString& storedHash, const QString& typed)
{
    if (sodium_init() < 0)
        return false;
    QString kept = storedHash.trimmed();
    QString given = typed.trimmed();
    if (kept.startsWith(EarlierFormMarker)) {
        kept = kept.mid(EarlierFormMarker.size());
        given = EncodePwd(given);
    }
    const QByteArray stored = kept.toLatin1();
    if (stored.isEmpty() || !stored.startsWith("$argon2"))
        return false;
    const QByteArray pw = given.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), pw.constData(), pw.size()) == 0;
}

namespace {
// Constants of the transform: passwords whose characters are below 256 decode;
// every character of the result is a letter from A to Q.
constexpr int Multiplier = 7;
constexpr int DigitBase = 256;
constexpr int SplitBase = 16;
constexpr int LetterOffset = 65;
}  // namespace

QString EncodePwd(const QString& p)
{
    QList<int> inter;
    int carry = 0;
    for (const QChar ch : p) {
        const int c = ch.unicode();
        inter << (Multiplier * c) % DigitBase + carry;
        carry = (Multiplier * c) / DigitBase;
    }
    inter << carry;
    QString out;
    for (int d : inter) {
        out += QChar(LetterOffset + d / SplitBase);
        out += QChar(LetterOffset + d % SplitBase);
    }
    return out;
}

QString DecodePwd(const QString& t)
{
    QList<int> inter;
    for (int i = 0; i + 1 < t.size(); i += 2)
        inter << (t[i].unicode() - LetterOffset) * SplitBase + (t[i + 1].unicode() - LetterOffset);
    if (inter.isEmpty())
        return {};
    QString out;
    int carry = inter.last();
    for (int i = inter.size() - 2; i >= 0; --i) {
        const int v = DigitBase * carry + inter[i];
        out.prepend(QChar(v / Multiplier));
        carry = v % Multiplier;
    }
    return out;
}

}  // namespace cc::passwords
