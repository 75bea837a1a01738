#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the
# tests need and this machine does not have yet.
set -euo pipefail
pkgs=(build-essential cmake pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
      libsodium-dev libsqlite3-dev sqlite3 libkainjow-mustache-dev libxlsxwriter-dev qt6-pdf-dev qt6-translations-l10n shared-mime-info unzip fonts-noto-cjk
      fonts-arphic-uming fonts-arphic-ukai fonts-wqy-zenhei poppler-utils unixodbc tdsodbc
      postgresql)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
