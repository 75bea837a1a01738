#!/usr/bin/env bash
# Makes the Debian package of the program from the build in ./build (or
# $BUILD_DIR), building the program first when needed, and checks it with
# lintian (an error fails). With --install it then installs the package.
#   scripts/package.sh            makes build/chengchuan-erp_<version>_<arch>.deb
#   scripts/package.sh --install  makes it and installs it (sudo when not root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
install=no
case "${1:-}" in
"") ;;
--install) install=yes ;;
*)
  echo "usage: $0 [--install]" >&2
  exit 2
  ;;
esac
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

echo "== Checking the Debian packages the program and its package need"
"$root/scripts/install-deps.sh"
echo "== Building the program chengchuan-erp and chengchuan-copydb into $build"
"$root/scripts/build.sh" chengchuan-erp chengchuan-copydb >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
# The newest entry of the package's change log names the version it packs.
logged=$(sed -n '1s/^chengchuan-erp (\([^)]*\)).*/\1/p' "$root/packaging/changelog")
if [ "$logged" != "$version" ]; then
  echo "packaging/changelog starts with version '$logged' but the program is $version: add an entry for $version" >&2
  exit 1
fi
deb=$build/chengchuan-erp_${version}_${arch}.deb
stage=$build/package/root
echo "== Making $deb"
rm -rf "$build/package"
mkdir -p "$stage/DEBIAN"
# The program and its copy command under /usr (stripped, as Debian installs
# programs), the menu entry, icon, shipped files and manual page; the system-wide setting; the
# package's copyright and change log.
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
install -D -m 644 "$root/packaging/chengchuan-erp.conf" "$stage/etc/chengchuan-erp.conf"
doc=$stage/usr/share/doc/chengchuan-erp
install -D -m 644 "$root/packaging/copyright" "$doc/copyright"
gzip -9n <"$root/packaging/changelog" >"$doc/changelog.gz"
gzip -9n "$stage"/usr/share/man/man1/*.1
chmod -R u=rwX,go=rX "$stage"
chmod 755 "$stage"/usr/bin/*

# The libraries the program links, as dpkg-shlibdeps names their packages
# (it wants a debian/control beside it); the plugins Qt loads at run time
# (the SQLite driver, the window system) and the fonts of the windows and
# the printed reports are named by hand.
mkdir -p "$build/package/shlibdeps/debian"
touch "$build/package/shlibdeps/debian/control"
libs=$(cd "$build/package/shlibdeps" &&
  dpkg-shlibdeps -O "$stage"/usr/bin/* 2>"$build/package/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p')
if [ -z "$libs" ]; then
  echo "dpkg-shlibdeps named no library packages:" >&2
  cat "$build/package/shlibdeps.log" >&2
  exit 1
fi
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat >"$stage/DEBIAN/control" <<EOF
Package: chengchuan-erp
Version: $version
Architecture: $arch
Maintainer: Chengchuan ERP developers <erp@chengchuan.example>
Installed-Size: $size
Depends: $libs, libqt6sql6-sqlite, qt6-qpa-plugins, fonts-noto-cjk, fonts-arphic-uming, fonts-arphic-ukai, fonts-wqy-zenhei
Recommends: libqt6sql6-psql, postgresql-client, qt6-translations-l10n
Suggests: libqt6sql6-odbc, tdsodbc, sqlite3
Section: misc
Priority: optional
Description: order, production and accounts system of a small manufacturer
 The order, production and accounts system of a small export manufacturer
 that gives much of its work to outside processing households: products,
 customers and suppliers, customer orders, export consignments, processing
 vouchers, payables and receivables, attendance, users and rights.
 .
 Its user interface is Chinese. It runs on an embedded SQLite database or
 on a shared PostgreSQL server; each user keeps a program folder of their
 own (~/.local/share/chengchuan-erp) unless /etc/chengchuan-erp.conf names
 one for all users.
EOF
echo "/etc/chengchuan-erp.conf" >"$stage/DEBIAN/conffiles"
(cd "$stage" && find etc usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 644 "$stage/DEBIAN/"*
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null

echo "== Checking $(basename "$deb") with lintian (an error fails; warnings are shown)"
lintian --fail-on error "$deb"

if [ "$install" = yes ]; then
  echo "== Installing $(basename "$deb") (the program is then /usr/bin/chengchuan-erp, in the menu as 澄川ERP管理系统)"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends --reinstall "$deb" >/dev/null
else
  echo "== Made $deb; install it with: sudo apt install $deb"
fi
