#pragma once
// Secrets kept in Setup.ini (the database password, a remembered login
// password) are sealed with a key of this machine, kept in a file that only
// its owner can read. A stored value without the marker is taken as the
// secret itself, so files written by hand keep working.

#include <QString>

namespace cc::secrets {

inline const QString Marker = QStringLiteral("CCSEAL1:");

QString protect(const QString& plain);
// The secret; a value without the marker as it is; the empty text when a
// sealed value cannot be opened here (sealed on another machine, damaged).
QString unprotect(const QString& stored);
bool isProtected(const QString& stored);

// Where the machine key lives: $CHENGCHUAN_MACHINE_KEY, else the user's
// configuration folder.
QString machineKeyPath();

}  // namespace cc::secrets

namespace cc::passwords {

// Salted slow hash of a password (the caller trims it), for 系统人员.口令.
QString hash(const QString& password);
// Test processes only: the cheapest hashing parameters, so that tests creating
// many users stay fast. The program itself never calls this.
void useFastHashingForTests(bool fast);
// True when the trimmed typed password matches the trimmed stored hash.
bool verify(const QString& storedHash, const QString& typed);

// The program's own reversible password transform, kept for reading old
// exports; it is not used for storing passwords.
QString EncodePwd(const QString& p);
QString DecodePwd(const QString& t);

}  // namespace cc::passwords
