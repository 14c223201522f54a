# kx_add_test(NAME SOURCES... LIBS ...): one GoogleTest executable, discovered by CTest.
function(kx_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KX_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/KXTestEnvironment.cpp)
  # A test's own code mostly calls the product and spends little time of its own; KX_TEST_OPT (say -O0) builds
  # it at a cheaper level than the product, which keeps the build's own. A source whose code runs long
  # generated sessions keeps the build's level through kx_test_sources_keep_build_opt.
  if(KX_TEST_OPT)
    target_compile_options(${name} PRIVATE ${KX_TEST_OPT})
  endif()
  target_compile_definitions(${name} PRIVATE
    KX_TEST_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}"
    KX_TEST_REGISTRY_DIR_DEFAULT="${CMAKE_BINARY_DIR}/test-registry")
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # CTest starts the executable once for each of its cases. Linked at a fixed address, it has no relocations of
  # its own for the loader to apply at every start (over a million in the largest under the sanitizers, a fifth
  # of its start). Its objects are compiled as before.
  target_link_options(${name} PRIVATE -no-pie)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KX_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};KX_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# kx_test_sources_keep_build_opt(SOURCES...): test sources that drive long generated sessions (the random edit
# sessions, the entry sweeps) run long enough in their own code to keep the level KX_TEST_BUILD_OPT names.
function(kx_test_sources_keep_build_opt)
  if(KX_TEST_OPT AND KX_TEST_BUILD_OPT)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${KX_TEST_BUILD_OPT}")
  endif()
endfunction()
