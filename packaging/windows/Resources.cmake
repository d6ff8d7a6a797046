# Windows resources for a program: the application icon, a manifest (per
# monitor DPI awareness, long paths, no elevation) and the version
# information Explorer shows, made from the project's version.
function(zweifisch_windows_resources target description)
    set(ZWEIFISCH_RC_NAME ${target})
    set(ZWEIFISCH_RC_FILE ${target}.exe)
    set(ZWEIFISCH_RC_DESCRIPTION "${description}")
    set(ZWEIFISCH_RC_ICON ${PROJECT_SOURCE_DIR}/resources/icons/zweifisch.ico)
    set(folder ${CMAKE_BINARY_DIR}/generated/windows)
    set(ZWEIFISCH_RC_MANIFEST ${folder}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in
        ${ZWEIFISCH_RC_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in
        ${folder}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${folder}/${target}.rc)
    # windres does not see what the .rc file includes by name.
    set_source_files_properties(${folder}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${ZWEIFISCH_RC_ICON};${ZWEIFISCH_RC_MANIFEST}")
endfunction()
