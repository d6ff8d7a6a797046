#!/usr/bin/env bash
# Puts the licences of the libraries the Windows folder ships beside our own
# programs into FOLDER/Lizenzen: Qt (LGPL 3, which builds on the GPL 3) with
# the libraries bundled in it, and the MinGW runtime (GCC's runtime library
# exception, winpthreads). A German overview names each DLL, its licence and
# where its exact source is to be had. The texts come from the Debian
# packages the folder's files were taken or built from.
#
#   packaging/windows/licenses.sh FOLDER QT-KIT VERSION
set -euo pipefail
dist=$1
kit=$2
version=$3
out=$dist/Lizenzen
doc=/usr/share/doc
installed() { dpkg-query -W -f='${Version}' "$1"; }

qt_source=$(sed -n 's/^qt6-base //p' "$kit/zweifisch-kit-inputs")
gcc_runtime=$(installed gcc-mingw-w64-x86-64-posix-runtime)
mingw=$(installed mingw-w64-x86-64-dev)
qt_texts=$(installed qt6-translations-l10n)
[ -n "$qt_source" ] || { echo "licenses: no Qt source version in $kit" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
# Windows' editors show these as text files; line ends as Windows has them.
crlf() { sed 's/\r*$/\r/' "$@"; }
crlf "$doc/libqt6core6/copyright" >"$out/Qt.txt"
crlf "$doc/qt6-translations-l10n/copyright" >"$out/Qt-Uebersetzungen.txt"
crlf "$doc/gcc-mingw-w64-x86-64-posix-runtime/copyright" >"$out/GCC-Laufzeit.txt"
crlf "$doc/mingw-w64-x86-64-dev/copyright" >"$out/MinGW-w64.txt"
crlf /usr/share/common-licenses/LGPL-3 >"$out/LGPL-3.txt"
crlf /usr/share/common-licenses/GPL-3 >"$out/GPL-3.txt"

pool=https://deb.debian.org/debian/pool/main
# The overview has umlauts: marked as UTF-8 for older editors.
{
    printf '\xef\xbb\xbf'
    crlf
} >"$out/Liesmich.txt" <<TEXT
Zweifisch $version für Windows: Bestandteile anderer Urheber

zweifisch.exe und zweifisch-cli.exe sind Zweifisch selbst. Alle anderen
Programmbibliotheken in diesem Ordner stammen von anderen Urhebern. Jede ist
eine eigene DLL, die sich gegen eine andere, verträgliche Fassung austauschen
lässt; Zweifisch lädt sie beim Start.

Qt (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll und die Ordner platforms, styles,
imageformats):
  Lizenz: GNU Lesser General Public License, Version 3 (LGPL-3.txt), die auf
  der GNU General Public License, Version 3 (GPL-3.txt) aufbaut.
  Urheber und die Lizenzen der in Qt enthaltenen Bibliotheken: Qt.txt.
  Gebaut aus Debians Quellpaket qt6-base $qt_source mit MinGW-w64 (GCC).
  Quelltext: $pool/q/qt6-base/

Qts deutsche Texte (translations/qtbase_de.qm):
  Aus Debians Paket qt6-translations-l10n $qt_texts; Lizenz und Urheber:
  Qt-Uebersetzungen.txt.
  Quelltext: $pool/q/qt6-translations/

Laufzeit von GCC (libgcc_s_seh-1.dll, libstdc++-6.dll):
  GNU General Public License, Version 3, mit der GCC Runtime Library
  Exception; Urheber und Wortlaut: GCC-Laufzeit.txt.
  Aus Debians Paket gcc-mingw-w64-x86-64-posix-runtime $gcc_runtime.
  Quelltext: $pool/g/gcc-mingw-w64/

winpthreads aus MinGW-w64 (libwinpthread-1.dll):
  Lizenz und Urheber: MinGW-w64.txt.
  Aus Debians Paket mingw-w64-x86-64-dev $mingw.
  Quelltext: $pool/m/mingw-w64/
TEXT
