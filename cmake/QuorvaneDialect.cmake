# quorvane_dialect(<tag> [GRAMMARS <grammar>...] [LIBS <library>...])
#
# Makes the library of one SQL dialect, dialect_<tag>: every .cpp below
# src/dialects/<tag>/ but its server profile (<tag>_profile.cpp, which goes to
# dialect_profiles, see quorvane_dialect_profiles) and the parsers of GRAMMARS (grammar
# files in that folder, compiled by qvgrammar through quorvane_grammar, with the token
# headers their tokens blocks make), linked with core, dialect_profiles and LIBS (a
# dialect that extends another names that one's library). One of the dialect's sources
# names its syntax providers and their places in the registry with
# QV_DIALECT_PROVIDERS(<tag>, ...) (dialects/dialect_registration.h). Each dialect being a
# target of its own, a change to one grammar rebuilds that dialect only.
#
# Call it in src/dialects/CMakeLists.txt before quorvane_dialects_library, which links
# every dialect into the library that users link; the start-up registers the providers
# by place, whatever the order of these calls.
# A dialect's parser is large, and most of what it costs to compile is reading its
# declarations and instantiating the parsing templates for them, which every part of a
# parser spread over several sources repeats: one source per parser costs about a third
# less compiler time than two, and the whole build keeps the other cores busy meanwhile.
# More parts shorten a rebuild after a grammar change on a machine with idle cores.
set(QUORVANE_DIALECT_PARSER_PARTS 1 CACHE STRING "Sources each dialect's parser is spread over")

function(quorvane_dialect tag)
  quorvane_dialect_library(${tag} ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY quorvane_dialects ${tag})
endfunction()

# quorvane_dialect_library(<tag> <dialects-folder> [GRAMMARS <grammar>...] [LIBS <library>...])
#
# The library dialect_<tag> of the folder <dialects-folder>/<tag>/, made as quorvane_dialect
# makes it, but not listed among the dialects that the start-up registers, the widgets
# look for dialogs of and dialect_tests tests: quorvane_dialect for a dialect of
# src/dialects/, a test for a sample dialect in a tree the build writes. The folder that
# holds <dialects-folder> plays the part of src/ in the names of the generated files.
function(quorvane_dialect_library tag dialects_folder)
  cmake_parse_arguments(ARG "" "" "GRAMMARS;LIBS" ${ARGN})
  set(folder ${dialects_folder}/${tag})
  if(NOT IS_DIRECTORY ${folder})
    message(FATAL_ERROR "quorvane_dialect_library: no folder ${folder}")
  endif()
  cmake_path(GET dialects_folder PARENT_PATH source_root)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_profile\\.cpp$")
  set(target dialect_${tag})
  quorvane_library(${target} SOURCES ${sources} PUBLIC_LIBS core dialect_profiles ${ARG_LIBS}
                   PCH ${QUORVANE_DIALECT_PCH})
  quorvane_profile_guided(${target})
  # The parsers compile in an object library whose objects the dialect's library holds,
  # with every setting of the dialect's sources but the precompiled header: theirs is
  # QUORVANE_PARSER_PCH, with QUORVANE_PARSER_OPTIONS (cmake/QuorvaneTargets.cmake says
  # why).
  set(parsers ${target}_parsers)
  add_library(${parsers} OBJECT)
  target_link_libraries(${parsers} PRIVATE core dialect_profiles ${ARG_LIBS})
  foreach(setting INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    set_property(TARGET ${parsers} APPEND PROPERTY ${setting}
                 $<TARGET_PROPERTY:${target},${setting}>)
  endforeach()
  target_compile_options(${parsers} PRIVATE ${QUORVANE_PARSER_OPTIONS})
  target_precompile_headers(${parsers} REUSE_FROM ${QUORVANE_PARSER_PCH})
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${parsers}>)
  # Each grammar's tokens block numbers the dialect's token kinds: its parser, its
  # enumeration (<name>_tokens.h) and its scanner's tables (<name>_token_tables.h) are
  # all written from it. Optimised, its predictions take a source of their own, which
  # compiles beside the rules (a parser's rules and decisions compile at the build's level:
  # at -O1 a pass over the analytic corpus ran 0.7 to 1 per cent more instructions, for 2
  # to 4 CPU-seconds less per parser); unoptimised, a second source would only read the
  # parser's declarations once more.
  set(predictions)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    set(predictions PREDICTIONS_APART)
  endif()
  foreach(grammar ${ARG_GRAMMARS})
    quorvane_grammar(${target} ${folder}/${grammar} PARTS ${QUORVANE_DIALECT_PARSER_PARTS}
                     TOKENS SOURCE_ROOT ${source_root} OBJECTS ${parsers} ${predictions})
  endforeach()
endfunction()

# quorvane_dialect_profiles()
#
# Makes dialect_profiles, the library of the servers' profiles: every <tag>_profile.cpp of
# a folder below src/dialects/, those of the dialects and those in profiles/ of servers
# that have no dialect yet. It links core only, so that the universal dialect reads every
# server's facts without linking any other dialect's library.
function(quorvane_dialect_profiles)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*_profile.cpp)
  quorvane_library(dialect_profiles SOURCES ${sources} PUBLIC_LIBS core)
  # Every profile names its tables alike (kProfile, kBuiltinFunctions, ...), so that one
  # reads as another; each keeps them in a namespace of its own (qv<Server>ProfileTables),
  # so that they compile as one unity batch: a profile alone costs little more than the
  # precompiled header it loads.
  quorvane_profile_guided(dialect_profiles)
endfunction()

# quorvane_write_dialect_table(<file> TAGS <tag>... INCLUDE <header> DECLARE <macro>
#                              ENTRY <macro> TYPE <type> FUNCTION <name>)
#
# Writes a C++ source: <name>() answers the table of one <type> per tag, ENTRY(<tag>),
# each declared first by DECLARE(<tag>); both macros come from INCLUDE. The file is only
# rewritten when its text changes.
function(quorvane_write_dialect_table file)
  cmake_parse_arguments(ARG "" "INCLUDE;DECLARE;ENTRY;TYPE;FUNCTION" "TAGS" ${ARGN})
  set(text "// Made by the build from the quorvane_dialect calls; do not edit.\n")
  string(APPEND text "#include \"${ARG_INCLUDE}\"\n\n")
  foreach(tag ${ARG_TAGS})
    string(APPEND text "${ARG_DECLARE}(${tag});\n")
  endforeach()
  string(APPEND text "\nstd::span<const ${ARG_TYPE}> ${ARG_FUNCTION}() {\n")
  if(ARG_TAGS)
    string(APPEND text "    static const ${ARG_TYPE} kDialects[] = {\n")
    foreach(tag ${ARG_TAGS})
      string(APPEND text "        &${ARG_ENTRY}(${tag}),\n")
    endforeach()
    string(APPEND text "    };\n    return kDialects;\n")
  else()
    string(APPEND text "    return {};\n")
  endif()
  string(APPEND text "}\n")
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

# quorvane_dialects_library(<target> SOURCES <source>...)
#
# The library that users link: SOURCES (the dialects' start-up, the automatic provider)
# and every dialect library made by quorvane_dialect before this call, with the
# generated list of those dialects (qvLinkedDialects) that the start-up registers.
function(quorvane_dialects_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  get_property(tags GLOBAL PROPERTY quorvane_dialects)
  if(NOT tags)
    message(FATAL_ERROR "quorvane_dialects_library: no quorvane_dialect before it")
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/linked_dialects.cpp)
  quorvane_write_dialect_table(${list_file} TAGS ${tags}
    INCLUDE dialects/dialect_registration.h DECLARE QV_DECLARE_DIALECT
    ENTRY QV_DIALECT_PROVIDERS_FUNCTION TYPE TqvDialectProvidersFunction
    FUNCTION qvLinkedDialects)
  list(TRANSFORM tags PREPEND dialect_ OUTPUT_VARIABLE libraries)
  quorvane_library(${target} SOURCES ${ARG_SOURCES} ${list_file} PUBLIC_LIBS ${libraries})
  quorvane_profile_guided(${target})
endfunction()

# quorvane_dialect_dialogs(<target>)
#
# The properties dialogs of the dialects live in the widgets layer, one folder
# dialects/<tag>/ beside the calling CMakeLists.txt for each dialect that has dialogs; one
# of its sources names them with QV_DIALECT_DIALOGS(<tag>, ...)
# (widgets/dialects/properties_dialogs.h). This adds to <target>, whose sources the
# folders already are, the generated list of those dialects (qvLinkedDialectDialogs) that
# the widgets' start-up registers.
function(quorvane_dialect_dialogs target)
  get_property(tags GLOBAL PROPERTY quorvane_dialects)
  set(with_dialogs)
  foreach(tag ${tags})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/dialects/${tag})
      list(APPEND with_dialogs ${tag})
    endif()
  endforeach()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/linked_dialect_dialogs.cpp)
  quorvane_write_dialect_table(${list_file} TAGS ${with_dialogs}
    INCLUDE widgets/dialects/properties_dialogs.h DECLARE QV_DECLARE_DIALECT_DIALOGS
    ENTRY QV_DIALECT_DIALOGS_FUNCTION TYPE TqvDialectDialogsFunction
    FUNCTION qvLinkedDialectDialogs)
  target_sources(${target} PRIVATE ${list_file})
endfunction()
