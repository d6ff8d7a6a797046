# The application's id: the name of its menu entry, metainfo and icon files and
# the desktop file name the window reports, the same everywhere.
set(ZWEIFISCH_APP_ID de.zweifisch.Zweifisch)
