# The Debian package: cpack -G DEB in the build folder writes
# zweifisch_<version>_amd64.deb, with its dependencies computed from the
# binaries by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zweifisch)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Zweifisch-Team)
set(CPACK_PACKAGE_CONTACT "Zweifisch-Team <maintainers@users.noreply.c-seed-70c70bbe.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zweifisch.de/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: Qt's German texts for the standard dialog buttons
# ("Ja", "Nein"), which the window loads at start-up.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# The first line is the synopsis, the rest the long description (one leading
# space per line is added by CPack).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "encrypt and decrypt a file with a password (Twofish)
Zweifisch encrypts one file with a password and decrypts it again, with
the Twofish cipher in CBC mode with ciphertext stealing. It comes as a
window program with a German user interface and a password generator, and
as the command-line tool zweifisch-cli for scripts and very large files.
.
A wrong password is noticed before anything is written for the common file
types, and an existing file is replaced only once the new one is complete.")

# The release date of the newest entry in the metainfo, for the changelog.
file(READ ${CMAKE_CURRENT_LIST_DIR}/${ZWEIFISCH_APP_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"${PROJECT_VERSION}\" date=\"([0-9-]+)\"" release "${metainfo}")
if(NOT release)
    message(FATAL_ERROR "The metainfo has no release entry for version ${PROJECT_VERSION}")
endif()
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1} 12:00"
                OUTPUT_VARIABLE ZWEIFISCH_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# Debian wants a copyright file and, for a package without a Debian revision,
# changelog.gz in the documentation folder.
set(package_doc ${CMAKE_BINARY_DIR}/packaging-doc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${package_doc}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${package_doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${package_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zweifisch)

include(CPack)
