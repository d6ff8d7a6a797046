#!/usr/bin/env bash
# Gathers the Windows programs and everything they load into one folder a
# Windows user can run (what windeployqt does on Windows, written for the
# cross build), and packs it as a zip and as an installer (NSIS):
#
#   scripts/package-windows.sh BUILD-DIR QT-KIT
#
# leaves BUILD-DIR/dist/ (zweifisch.exe, zweifisch-cli.exe, the Qt and MinGW
# DLLs, the plugins, the German Qt texts, the licences of what is not ours),
# BUILD-DIR/zweifisch-VERSION-windows-x64.zip and
# BUILD-DIR/zweifisch-VERSION-setup.exe. Fails when a DLL that a program
# or plugin loads is neither in the folder nor one of the system's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "$1")
kit=$(realpath "$2")
mingw=x86_64-w64-mingw32
dist=$build/dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=$(sed -n 's/^set(ZWEIFISCH_APP_ID \(.*\))$/\1/p' cmake/Identity.cmake)

rm -rf "$dist"
mkdir -p "$dist/platforms" "$dist/styles" "$dist/imageformats" "$dist/translations"
cp "$build/src/zweifisch.exe" "$build/src/zweifisch-cli.exe" "$dist/"
# The plugins the window loads: the Windows platform, the native look, and
# the .ico reader for the window's icon.
cp "$kit/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$kit/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
cp "$kit/plugins/imageformats/qico.dll" "$dist/imageformats/"
# Qt's German texts ("Ja", "Nein", ...) are the same file on every system.
cp /usr/share/qt6/translations/qtbase_de.qm "$dist/translations/"
# Qt looks for plugins and translations beside the program, not at the
# folder the kit was built for.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$dist/qt.conf"

# The DLLs the programs and plugins name, followed until nothing is missing:
# from the kit, then from MinGW's runtime; those of the system (as wine has
# them) are left to Windows.
gcc_dlls=$(dirname "$($mingw-g++-posix -print-libgcc-file-name)")
search=("$kit/bin" "$gcc_dlls" "/usr/$mingw/lib")
# The system's DLLs, lower-cased, as wine provides them.
system_dlls=$(ls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows | tr 'A-Z' 'a-z')
find_dll() {
    local folder
    for folder in "${search[@]}"; do
        if [ -f "$folder/$1" ]; then
            echo "$folder/$1"
            return 0
        fi
    done
    return 1
}
missing=0
pending=("$dist"/*.exe "$dist"/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    for dll in $($mingw-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        # api-ms-win-*: API sets, which the system's loader resolves itself.
        if [ -f "$dist/$dll" ] || grep -qxF "${dll,,}" <<<"$system_dlls" ||
            [[ ${dll,,} == api-ms-win-* ]]; then
            continue
        fi
        if found=$(find_dll "$dll"); then
            cp "$found" "$dist/"
            pending+=("$dist/$dll")
        else
            echo "package-windows: $(basename "$file") needs $dll, found nowhere" >&2
            missing=1
        fi
    done
done
[ $missing -eq 0 ]
find "$dist" -name '*.exe' -o -name '*.dll' | xargs $mingw-strip --strip-unneeded
packaging/windows/licenses.sh "$dist" "$kit" "$version"

# The zip: one folder named after the version, files in a fixed order and
# with the time of the last commit, so that the same sources pack the same.
zip=$build/zweifisch-$version-windows-x64.zip
stage=$build/zip-stage
rm -rf "$stage" "$zip"
mkdir -p "$stage"
cp -r "$dist" "$stage/Zweifisch-$version"
stamp=$(TZ=UTC git -C "$root" log -1 --date='format-local:%Y-%m-%d %H:%M:%S UTC' --format=%cd 2>/dev/null ||
    date -u '+%Y-%m-%d %H:%M:%S UTC')
(cd "$stage" && find "Zweifisch-$version" -type f | LC_ALL=C sort >files.txt &&
    cmake -E tar cf "$zip" --format=zip --mtime="$stamp" --files-from=files.txt)
rm -rf "$stage"

# The installer, with the uninstaller's list of the files it put there.
files=$build/installer-files.nsh
(cd "$dist" && find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|') >"$files"
setup=$build/zweifisch-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DAPP_ID="$app_id" -DDIST="$dist" \
    -DFILES="$files" -DICON="$root/resources/icons/zweifisch.ico" -DOUTFILE="$setup" \
    packaging/windows/installer.nsi >&2
echo "folder:    $dist ($(du -sm "$dist" | cut -f1) MiB)"
echo "zip:       $zip ($(du -k "$zip" | cut -f1) KiB)"
echo "installer: $setup ($(du -k "$setup" | cut -f1) KiB)"
