# _kx_walk_linked(ITEM): what a test executable links in place of ITEM when it links the objects of the project's
# shared libraries instead of the libraries (see kx_add_test), appended to the global properties KX_WALK_*: a
# shared library's objects after those of the libraries it links (the order their loads started their statics
# in), a static library's archive, anything else (an imported target, a system library) as it is; and each
# project library reached, whose usage (include folders, definitions) the executable takes.
function(_kx_walk_linked item)
  if(item MATCHES "^::@")
    return()
  endif()
  if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
    set(item "${CMAKE_MATCH_1}")
  endif()
  if(NOT TARGET "${item}")
    set_property(GLOBAL APPEND PROPERTY KX_WALK_LIBS "${item}")
    return()
  endif()
  get_property(seen GLOBAL PROPERTY KX_WALK_SEEN)
  if("${item}" IN_LIST seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KX_WALK_SEEN "${item}")
  get_target_property(imported ${item} IMPORTED)
  get_target_property(type ${item} TYPE)
  if(imported OR NOT type MATCHES "^(SHARED|STATIC|INTERFACE)_LIBRARY$")
    set_property(GLOBAL APPEND PROPERTY KX_WALK_LIBS "${item}")
    return()
  endif()
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(deps ${item} LINK_LIBRARIES)
  endif()
  if(deps)
    foreach(dep IN LISTS deps)
      _kx_walk_linked("${dep}")
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY KX_WALK_USAGE "${item}")
  if(type STREQUAL "SHARED_LIBRARY")
    get_target_property(objects ${item} KX_OBJECTS)
    if(NOT objects)
      set(objects "$<TARGET_OBJECTS:${item}>")
    endif()
    set_property(GLOBAL APPEND PROPERTY KX_WALK_OBJECTS "${objects}")
    get_target_property(entries ${item} KX_ENTRY_POINTS)
    if(entries)
      set_property(GLOBAL APPEND PROPERTY KX_WALK_ENTRIES "${entries}")
    endif()
  elseif(type STREQUAL "STATIC_LIBRARY")
    set_property(GLOBAL APPEND PROPERTY KX_WALK_LIBS "$<TARGET_FILE:${item}>")
    set_property(GLOBAL APPEND PROPERTY KX_WALK_ARCHIVES "${item}")
  endif()
endfunction()

# _kx_link_objects_instead(NAME LIBS...): NAME links the objects of the project's shared libraries that LIBS reach,
# and what those link outside them, instead of the libraries.
function(_kx_link_objects_instead name)
  foreach(part SEEN LIBS USAGE OBJECTS ENTRIES ARCHIVES)
    set_property(GLOBAL PROPERTY KX_WALK_${part})
  endforeach()
  foreach(lib IN LISTS ARGN)
    _kx_walk_linked("${lib}")
  endforeach()
  foreach(part LIBS USAGE OBJECTS ENTRIES ARCHIVES)
    get_property(${part} GLOBAL PROPERTY KX_WALK_${part})
  endforeach()
  target_sources(${name} PRIVATE ${OBJECTS})
  target_link_libraries(${name} PRIVATE ${LIBS})
  foreach(lib ${USAGE})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_OPTIONS>)
  endforeach()
  foreach(entry ${ENTRIES})
    target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=${entry})
  endforeach()
  if(ARCHIVES)
    add_dependencies(${name} ${ARCHIVES})
  endif()
endfunction()

# kx_add_test(NAME SOURCES... LIBS ...): one GoogleTest executable, discovered by CTest.
function(kx_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KX_BUILD_TESTS)
    return()
  endif()
  add_executable(${name})
  # CTest starts the executable once for each of its cases, and every start of a shared library costs the loader
  # its relocations (some two million in the project's libraries under the sanitizers, one for each check's
  # source location and each global's descriptor). KX_TESTS_LINK_OBJECTS links the very objects the libraries
  # are made of instead (the generator links objects built elsewhere ahead of the target's own, so that their
  # statics start first as the libraries' did); at a fixed address (-no-pie below) they need no relocation.
  # The host finds the editor in such a program itself.
  if(KX_TESTS_LINK_OBJECTS)
    # A platform folder's tests come before the libraries their libraries link: the walk waits for every target.
    # (A deferred call reads its variables when it runs: the call is written out with their values now.)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                                CALL _kx_link_objects_instead [[${name}]] [[${T_LIBS}]])")
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS})
  endif()
  target_sources(${name} PRIVATE ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/KXTestEnvironment.cpp)
  # A test's own code mostly calls the product and spends little time of its own; KX_TEST_OPT (say -O0) builds
  # it at a cheaper level than the product, which keeps the build's own. A source whose code runs long
  # generated sessions keeps the build's level through kx_test_sources_keep_build_opt.
  if(KX_TEST_OPT)
    target_compile_options(${name} PRIVATE ${KX_TEST_OPT})
  endif()
  target_compile_definitions(${name} PRIVATE
    KX_TEST_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}"
    KX_TEST_REGISTRY_DIR_DEFAULT="${CMAKE_BINARY_DIR}/test-registry")
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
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
