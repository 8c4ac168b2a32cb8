# ladora_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# One QtTest executable per unit; GUI tests run on the offscreen platform. The per-user folders point
# into the build, so no test writes a key or setting into the user's home.
function(ladora_add_test name)
    cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;LADORA_TREE=${LADORA_TREE};LADORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};LADORA_BUILD_DIR=${CMAKE_BINARY_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/config;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-home/cache")
endfunction()
