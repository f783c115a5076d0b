# Shared settings for every Quorvane target.

function(quorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                           -Wnon-virtual-dtor -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  else()
    target_compile_options(${target} PRIVATE -Wshadow)
  endif()
  if(QUORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  quorvane_unity_warnings(${target})
endfunction()

# quorvane_precompiled_header(<target> <Qt library> <header>...)
#
# An object library that only compiles a precompiled header of <header>s, for other
# targets to reuse (REUSE_FROM). GCC only takes a precompiled header built with the same
# compile flags and macro definitions (otherwise -Winvalid-pch, an error with -Werror):
# its users are targets of <Qt library> with QT_NO_KEYWORDS and the project's warnings,
# like it; the source folder is an include folder, for headers of the pack.
function(quorvane_precompiled_header target qt_library)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp
    CONTENT "// Compiles the precompiled header ${target}.\n")
  add_library(${target} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  target_link_libraries(${target} PRIVATE ${qt_library})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  quorvane_warnings(${target})
endfunction()

# The precompiled header of the pack's libraries and programs, built once by
# quorvane_pch and reused by every target that calls quorvane_use_pch; the other
# precompiled headers hold its headers too.
set(QUORVANE_PCH_HEADERS
  <QObject> <QString> <QStringList> <QList> <QHash> <QVariant> <memory> <vector>)
quorvane_precompiled_header(quorvane_pch Qt6::Core ${QUORVANE_PCH_HEADERS})

function(quorvane_use_pch target)
  target_precompile_headers(${target} REUSE_FROM quorvane_pch)
endfunction()

# The precompiled headers of the dialects. Reading the syntax tree's node classes, the
# parsing engine, the builder and the provider base costs each of a dialect's sources
# several seconds, most of it the standard library's templates instantiated once per node
# class (an owning pointer of each), which a precompiled header keeps instantiated; a
# generated parser reads nearly all of them. With those headers in quorvane_syntax_pch
# (QUORVANE_DIALECT_PCH), an optimised build compiles the dialects about an eighth faster
# (Oracle's parser 69 -> 61 s, 38 -> 29 s in a debug build). The parsers compile apart
# from the rest of their dialect (quorvane_dialect_library) with QUORVANE_PARSER_PCH: the
# same header, but under UndefinedBehaviorSanitizer one read without its checks, as the
# parsers compile (cmake/QuorvaneGrammar.cmake): the header code a precompiled header holds
# keeps the checks it was read with, and a parser that took it with them compiled a fifth
# slower. In a sanitized build the two save about five seconds per parser and per dialect
# (DB2's parser 34 -> 29 s, its other sources 15 -> 9 s, on an idle core).
set(QUORVANE_SYNTAX_PCH_HEADERS
  [["core/sql/context/sql_context.h"]]
  [["core/sql/parse/sql_node_parser.h"]]
  [["core/sql/engine/shaped_scanner.h"]]
  [["core/sql/engine/keyword_table.h"]]
  [["core/sql/ast/tokens.h"]]
  [["core/sql/ast/qualified_name.h"]]
  [["core/sql/ast/expressions/casts.h"]]
  [["core/sql/ast/expressions/column.h"]]
  [["core/sql/ast/expressions/conditional.h"]]
  [["core/sql/ast/expressions/functions.h"]]
  [["core/sql/ast/expressions/logical.h"]]
  [["core/sql/ast/expressions/operators.h"]]
  [["core/sql/ast/expressions/predicates.h"]]
  [["core/sql/ast/expressions/simple_expressions.h"]]
  [["core/sql/ast/statements/aliases.h"]]
  [["core/sql/ast/statements/clauses.h"]]
  [["core/sql/ast/statements/from_sources.h"]]
  [["core/sql/ast/statements/join_kinds.h"]]
  [["core/sql/ast/statements/limits.h"]]
  [["core/sql/ast/statements/select_items.h"]]
  [["core/sql/ast/statements/select_statement.h"]]
  [["core/sql/builder/sql_builder.h"]]
  [["core/sql/provider/syntax_provider.h"]]
  [["core/metadata/metadata_field.h"]])
set(QUORVANE_DIALECT_PCH quorvane_syntax_pch)
quorvane_precompiled_header(quorvane_syntax_pch Qt6::Core ${QUORVANE_PCH_HEADERS}
  ${QUORVANE_SYNTAX_PCH_HEADERS})
#
# A debug build that optimises for debugging (-Og, as the sanitized half of scripts/test
# does) compiles the dialects' parsers without optimisation (QUORVANE_PARSER_OPTIONS):
# their thousands of short rule and decision functions are what -Og spends its time on
# (DB2's sanitized parser 38.5 s at -Og, 30.0 s at -O0, on an idle core), while the tests
# spend theirs mostly in the code the parsers call. Their precompiled header is built at
# -O0 too: GCC refuses one made by optimised code in an unoptimised source.
# QUORVANE_DEBUG_OPTIMISES says that a build is such; the test code then compiles
# unoptimised too (tests/CMakeLists.txt).
set(QUORVANE_DEBUG_OPTIMISES OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_FLAGS_DEBUG MATCHES "(^| )-O[^0 ]")
  set(QUORVANE_DEBUG_OPTIMISES ON)
endif()
set(QUORVANE_PARSER_OPTIONS)
if(QUORVANE_DEBUG_OPTIMISES)
  list(APPEND QUORVANE_PARSER_OPTIONS -O0)
endif()
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined")
  list(APPEND QUORVANE_PARSER_OPTIONS -fno-sanitize=undefined)
endif()
if(QUORVANE_PARSER_OPTIONS)
  set(QUORVANE_PARSER_PCH quorvane_parser_pch)
  quorvane_precompiled_header(quorvane_parser_pch Qt6::Core ${QUORVANE_PCH_HEADERS}
    ${QUORVANE_SYNTAX_PCH_HEADERS})
  target_compile_options(quorvane_parser_pch PRIVATE ${QUORVANE_PARSER_OPTIONS})
else()
  set(QUORVANE_PARSER_PCH quorvane_syntax_pch)
endif()

# The precompiled header of the widgets layer, next to the shared one: the shared one's
# headers and the Qt Widgets and Gui ones its controls are made of (widgets, painting,
# events, menus, item views). Its users link Qt Widgets, which adds QT_WIDGETS_LIB and
# QT_GUI_LIB to their definitions, so it is built with Qt Widgets as well, and made by the
# directory that found Qt Widgets (its imported targets are not seen above it). A target
# takes it with quorvane_library(... PCH quorvane_widgets_pch).
function(quorvane_widgets_pch)
  quorvane_precompiled_header(quorvane_widgets_pch Qt6::Widgets ${QUORVANE_PCH_HEADERS}
    <QWidget> <QPainter> <QMouseEvent> <QMenu> <QAction> <QImage> <QFont> <QColor>
    <QAbstractItemView> <QTreeView> <QHeaderView>)
endfunction()

# A static library of the pack: its folder is the include root (src/), warnings on. It
# reuses the shared precompiled header unless PCH names another.
function(quorvane_library target)
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;PUBLIC_LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  quorvane_public_includes(${target} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
  if(ARG_PCH)
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH})
  else()
    quorvane_use_pch(${target})
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  quorvane_warnings(${target})
endfunction()

# Profile-guided optimisation of a library, as QUORVANE_PGO asks. The profiles lie next to
# the library's objects, so a training run and the optimised build share one build
# directory. A profile older than an edited source only stops guiding the functions that
# changed: the build goes on without it there (no mismatch error).
function(quorvane_profile_guided target)
  if(QUORVANE_PGO STREQUAL "OFF")
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "QUORVANE_PGO=${QUORVANE_PGO} needs GCC")
  endif()
  if(QUORVANE_PGO STREQUAL "TRAIN")
    target_compile_options(${target} PRIVATE -fprofile-generate -fprofile-update=single)
    target_link_options(${target} INTERFACE -fprofile-generate)
  elseif(QUORVANE_PGO STREQUAL "USE")
    # Code the training did not run is optimised as without profiles, not for size.
    target_compile_options(${target} PRIVATE -fprofile-use -fprofile-partial-training
                                             -Wno-missing-profile -Wno-coverage-mismatch)
  else()
    message(FATAL_ERROR "QUORVANE_PGO must be OFF, TRAIN or USE, not ${QUORVANE_PGO}")
  endif()
endfunction()
