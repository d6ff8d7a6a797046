# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model,
# so that std::thread and std::mutex work). The programs and tests are linked
# statically against the C++ and thread runtimes, so that a single .exe runs
# on a machine without MinGW's DLLs; wine runs them here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZWEIFISCH_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZWEIFISCH_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZWEIFISCH_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZWEIFISCH_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZWEIFISCH_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(ZWEIFISCH_WINE NAMES wine wine64)
if(ZWEIFISCH_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZWEIFISCH_WINE})
endif()
