#pragma once
// Secrets kept in Setup.ini (the database password, a remembered login
// password) are sealed with a key of this machine, kept in a file that only
// its owner can read. A stored value without the marker is taken as the
// secret itself, so files written by hand keep working.

#include <QString>

#include <optional>

namespace cc::secrets {

inline const QString Marker = QStringLiteral("CCSEAL1:");

QString protect(const QString& plain);
// The secret; a value without the marker as it is; the empty text when a
// sealed value cannot be opened here (sealed on another machine, damaged).
QString unprotect(const QString& stored);
// The same, but nothing when a sealed value cannot be opened here, so that
// the caller can tell it from an empty secret.
std::optional<QString> open(const QString& stored);
bool isProtected(const QString& stored);

// Where the machine key lives: $CHENGCHUAN_MACHINE_KEY, else the user's
// configuration folder. The key belongs to the operating-system account:
// another account on the same computer has a key of its own.
QString machineKeyPath();
// True when the machine key is kept on disk (made now if need be). When it is
// not (a folder in its place, no permission), what protect() seals now cannot
// be opened at the next start: callers must not store it.
bool machineKeyStored();

}  // namespace cc::secrets

namespace cc::passwords {

// Salted slow hash of a password (the caller trims it), for 系统人员.口令.
QString hash(const QString& password);
// Test processes only: the cheapest hashing parameters, so that tests creating
// many users stay fast. The program itself never calls this.
void useFastHashingForTests(bool fast);
// A password carried over from the earlier program whose earlier text does
// not decode back to it (characters beyond the transform's range): the hash
// of that earlier text, marked; verify() accepts the typed password whose
// EncodePwd is that text, as the earlier program did.
QString hashEarlierForm(const QString& earlierText);
inline const QString EarlierFormMarker = QStringLiteral("earlier:");
// True when the trimmed typed password matches the trimmed stored hash.
bool verify(const QString& storedHash, const QString& typed);

// The earlier program's reversible password transform, kept for reading its
// databases when they are adopted; it is not used for storing passwords.
QString EncodePwd(const QString& p);
QString DecodePwd(const QString& t);

}  // namespace cc::passwords
