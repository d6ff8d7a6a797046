# Generates the code page tables (src/platform/BestFitTables.h) from
# Microsoft's best-fit descriptions in data/windows-bestfit/ and adds them to
# a target. The generator runs on the build host; in a cross-build it is built
# there with the host's own compiler.
function(zweifisch_bestfit_tables target)
    set(tool ${CMAKE_SOURCE_DIR}/tools/bestfit)
    file(GLOB descriptions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/windows-bestfit/bestfit*.txt)
    set(output ${CMAKE_BINARY_DIR}/generated/BestFitTables.cpp)
    if(CMAKE_CROSSCOMPILING)
        find_program(ZWEIFISCH_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
        set(generator ${CMAKE_BINARY_DIR}/host/bestfit-tables)
        add_custom_command(OUTPUT ${generator}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
            COMMAND ${ZWEIFISCH_HOST_CXX} -std=c++20 -O1 -o ${generator} ${tool}/GenerateTables.cpp
            DEPENDS ${tool}/GenerateTables.cpp ${tool}/BestFitFile.h
            COMMENT "Building the code page table generator for the build host" VERBATIM)
    else()
        add_executable(bestfit-tables ${tool}/GenerateTables.cpp)
        set(generator bestfit-tables)
    endif()
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
        COMMAND ${generator} ${output} ${descriptions}
        DEPENDS ${generator} ${descriptions}
        COMMENT "Generating the code page tables" VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
