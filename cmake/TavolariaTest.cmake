# tavolaria_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable per class or screen, run headless with a UTF-8
# locale and a private runtime folder so that tests never touch a desktop.
function(tavolaria_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tavolaria_testsupport Qt6::Test)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set(runtime ${CMAKE_BINARY_DIR}/tests/runtime-${name})
  file(MAKE_DIRECTORY ${runtime})
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;XDG_RUNTIME_DIR=${runtime}"
    TIMEOUT 300)
endfunction()
