# Qt's headers dominate compile time. Each set of precompiled headers is built once, by the first
# target that asks for it, and every later target with the same set reuses that one (they all share
# the compiler flags; GCC refuses a mismatch, and -Winvalid-pch with -Werror makes that an error).
function(zel_pch target)
  if(NOT ZEL_PCH)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${ARGN}" key)
  get_property(owner GLOBAL PROPERTY ZEL_PCH_OWNER_${key})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set(headers)
    foreach(header IN LISTS ARGN)
      if(header MATCHES "^<")
        list(APPEND headers "${header}")
      else()
        list(APPEND headers ${PROJECT_SOURCE_DIR}/cmake/${header})
      endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY ZEL_PCH_OWNER_${key} ${target})
  endif()
endfunction()

# Headers are included by their path from the project root ("db/reader.h"), but the root itself is
# never on the include path. Each module publishes only its own folder, through a directory that
# holds one link to it, so a target sees the headers of the modules it links and no others: an
# include across a forbidden arrow does not compile.
function(zel_publish_folder target scope)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# One library per folder:
#   zel_module(<target> [CORE_ONLY] SOURCES <files...> [PUBLIC <targets...>] [PRIVATE <targets...>])
# PUBLIC lists the modules whose headers this module's headers include; PRIVATE the ones only its
# sources use. Without .cpp or .qrc files it is an interface library.
function(zel_module target)
  cmake_parse_arguments(ARG "CORE_ONLY" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|qrc)$")
  if(compiled)
    add_library(${target} STATIC ${ARG_SOURCES})
    zel_publish_folder(${target} PUBLIC)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if(ARG_CORE_ONLY)
      zel_pch(${target} pch_core.h)
    else()
      zel_pch(${target} pch.h)
    endif()
  else()
    add_library(${target} INTERFACE ${ARG_SOURCES})
    zel_publish_folder(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()

# A test library under tests/ (support code shared by several test programs).
function(zel_test_library target)
  cmake_parse_arguments(ARG "CORE_ONLY" "" "SOURCES;PUBLIC" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  zel_publish_folder(${target} PUBLIC)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC})
  if(ZEL_PCH)
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  endif()
  if(ARG_CORE_ONLY)
    zel_pch(${target} pch_core.h <gtest/gtest.h>)
  else()
    zel_pch(${target} pch.h <gtest/gtest.h>)
  endif()
endfunction()

# One test program per folder under tests/, linking only what it tests; CTest lists each test case
# on its own, so a failure names the case.
#   zel_test(<name> [CORE_ONLY] SOURCES <files...> LINKS <targets...>)
# CORE_ONLY programs have no user interface. The others all link Qt's test and widget modules, so
# they can share one set of precompiled headers.
function(zel_test name)
  cmake_parse_arguments(ARG "CORE_ONLY" "" "SOURCES;LINKS" ${ARGN})
  set(target test_${name})
  add_executable(${target} ${ARG_SOURCES})
  zel_publish_folder(${target} PRIVATE)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest)
  if(ZEL_PCH)
    # Qt's test module defines these per folder, and a macro that differs makes GCC refuse the shared
    # precompiled headers; no test finds its data through them.
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  endif()
  if(ARG_CORE_ONLY)
    zel_pch(${target} pch_core.h <gtest/gtest.h>)
  else()
    target_link_libraries(${target} PRIVATE Qt6::Test Qt6::Widgets Qt6::Svg)
    zel_pch(${target} pch.h <gtest/gtest.h>)
  endif()
  # Listed when CTest runs, not after each link: listing starts the program, which under the
  # sanitizers costs more than the link.
  gtest_discover_tests(${target} TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  # A program over a test database runs a second time on PostgreSQL, as pg.<program>.<Suite>.<Case>:
  # the server is the one ZEL_TEST_PG names (tools/test starts one); without it those cases skip.
  set(database_support zel_test_db zel_test_screen zel_test_dossier)
  foreach(link IN LISTS ARG_LINKS)
    if(link IN_LIST database_support)
      gtest_discover_tests(${target} TEST_PREFIX "pg.${name}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                           DISCOVERY_TIMEOUT 60
                           PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                      ENVIRONMENT_MODIFICATION "ZEL_TEST_ENGINE=set:postgresql" TIMEOUT 300)
      break()
    endif()
  endforeach()
endfunction()

# One benchmark program per source file under bench/, named bench_<file>.
function(zel_bench source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  zel_publish_folder(bench_${name} PRIVATE)
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
