# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model,
# so that std::thread and std::mutex work); wine runs the programs here. How
# the C++ runtime is linked is the project's choice (CMakeLists.txt). A Qt
# kit for the window (scripts/qt-windows-kit.sh) is searched when
# ZWEIFISCH_QT_KIT names it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZWEIFISCH_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZWEIFISCH_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZWEIFISCH_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZWEIFISCH_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZWEIFISCH_MINGW_PREFIX} ${ZWEIFISCH_QT_KIT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZWEIFISCH_WINE NAMES wine wine64)
if(ZWEIFISCH_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZWEIFISCH_WINE})
endif()
