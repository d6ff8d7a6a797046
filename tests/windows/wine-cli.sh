#!/bin/sh
# Stands in for zweifisch-cli: runs the Windows build's zweifisch-cli.exe
# (ZWEIFISCH_WINDOWS_EXE) through wine with the same arguments, standard
# streams and exit status. scripts/test-windows.sh sets up wine's prefix.
exec wine "${ZWEIFISCH_WINDOWS_EXE:?names zweifisch-cli.exe}" "$@"
