# Under UndefinedBehaviorSanitizer a generated parser compiles with AddressSanitizer only:
# its checks were a third of a parser's compile time there (a parser is thousands of
# member calls through pointers), and its own code is tables, decisions and calls. The
# sources of what it calls (the syntax tree's nodes, the parser engine, the scanner) keep
# every check, though their inline code compiled into the parser does not; a use of a null
# pointer still stops the run, reported by AddressSanitizer as a fault at address zero.
# Lost are the checks of that inline code and the dynamic-type check of the few downcasts
# that grammar actions write themselves.
function(quorvane_generated_parser_checks)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*undefined")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize=undefined)
  endif()
endfunction()

# quorvane_grammar(<target> <grammar-file> [PARTS <n>] [TOKENS] [SOURCE_ROOT <folder>]
#                  [PREDICTIONS_APART] [OBJECTS <object-library>])
#
# Compiles a grammar file with qvgrammar at build time and adds the generated parser
# (<name>_parser.h and <name>_parser.cpp) to the target. TOKENS, for a grammar whose
# tokens block numbers its kinds, also writes <name>_tokens.h (the kinds' enumeration) and
# <name>_token_tables.h (the scanner's keyword table and symbol rows) beside them. PARTS spreads the parser's
# operations over n sources (<name>_parser.cpp, <name>_parser_2.cpp, ...) that compile
# in parallel. The files go to the build tree,
# never to the sources, under the grammar's path relative to src/ (or to the project
# root for grammars outside src/), so that
#   src/dialects/ansi/sql92.grammar      is included as "dialects/ansi/sql92_parser.h"
#   tests/core/sql/grammar/test.grammar  is included as "tests/core/sql/grammar/test_parser.h"
# SOURCE_ROOT names another folder that plays the part of src/ for a grammar below it (a
# tree the build writes, such as a test's sample dialect).
# PREDICTIONS_APART writes the groups' predictions beyond the next token to
# <name>_parser_prediction.cpp, a source of its own that compiles beside the rest.
# OBJECTS compiles the parser's sources in that object library instead of <target>, which
# keeps the headers and the folder they are included from (the caller adds the library's
# objects to <target>).
# The grammar and every file it imports are dependencies (through a depfile). Warnings
# are errors: a grammar whose actions keep its parser from a single-pass build does not
# compile unless it declares "twopass;".
function(quorvane_grammar target grammar)
  cmake_parse_arguments(ARG "TOKENS;PREDICTIONS_APART" "PARTS;SOURCE_ROOT;OBJECTS" "" ${ARGN})
  if(NOT ARG_PARTS)
    set(ARG_PARTS 1)
  endif()
  get_filename_component(grammar_path ${grammar} ABSOLUTE)
  get_filename_component(grammar_dir ${grammar_path} DIRECTORY)
  get_filename_component(grammar_name ${grammar_path} NAME_WE)
  if(ARG_SOURCE_ROOT)
    cmake_path(IS_PREFIX ARG_SOURCE_ROOT "${grammar_path}" NORMALIZE inside_root)
    if(NOT inside_root)
      message(FATAL_ERROR "quorvane_grammar: ${grammar} lies outside ${ARG_SOURCE_ROOT}")
    endif()
    file(RELATIVE_PATH relative_dir ${ARG_SOURCE_ROOT} ${grammar_dir})
  else()
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${grammar_path}" NORMALIZE inside_project)
    if(NOT inside_project)
      message(FATAL_ERROR "quorvane_grammar: ${grammar} lies outside the project")
    endif()
    set(src_root ${PROJECT_SOURCE_DIR}/src)
    cmake_path(IS_PREFIX src_root "${grammar_path}" NORMALIZE inside_src)
    if(inside_src)
      file(RELATIVE_PATH relative_dir ${PROJECT_SOURCE_DIR}/src ${grammar_dir})
    else()
      file(RELATIVE_PATH relative_dir ${PROJECT_SOURCE_DIR} ${grammar_dir})
    endif()
  endif()

  set(root ${CMAKE_CURRENT_BINARY_DIR}/qvgrammar/${target})
  set(include_name ${relative_dir}/${grammar_name}_parser.h)
  set(header ${root}/${include_name})
  set(source ${root}/${relative_dir}/${grammar_name}_parser.cpp)
  set(depfile ${root}/${relative_dir}/${grammar_name}_parser.d)
  set(sources ${source})
  set(source_options --source ${source})
  if(ARG_PARTS GREATER 1)
    foreach(part RANGE 2 ${ARG_PARTS})
      set(more ${root}/${relative_dir}/${grammar_name}_parser_${part}.cpp)
      list(APPEND sources ${more})
      list(APPEND source_options --source ${more})
    endforeach()
  endif()
  if(ARG_PREDICTIONS_APART)
    set(prediction ${root}/${relative_dir}/${grammar_name}_parser_prediction.cpp)
    list(APPEND sources ${prediction})
    list(APPEND source_options --prediction-source ${prediction})
  endif()
  set(token_headers)
  set(token_options)
  if(ARG_TOKENS)
    set(token_headers ${root}/${relative_dir}/${grammar_name}_tokens.h
                      ${root}/${relative_dir}/${grammar_name}_token_tables.h)
    list(GET token_headers 0 tokens_header)
    list(GET token_headers 1 token_tables)
    set(token_options --tokens-header ${tokens_header} --token-tables ${token_tables})
  endif()
  add_custom_command(
    OUTPUT ${header} ${sources} ${token_headers}
    COMMAND qvgrammar ${grammar_path} --header ${header} ${source_options}
            --include ${include_name} --depfile ${depfile} ${token_options} --werror
    DEPENDS qvgrammar ${grammar_path}
    DEPFILE ${depfile}
    COMMENT "Compiling grammar ${grammar}"
    VERBATIM)
  quorvane_generated_parser_checks(${sources})
  if(ARG_OBJECTS)
    target_sources(${target} PRIVATE ${header} ${token_headers})
    target_sources(${ARG_OBJECTS} PRIVATE ${sources})
    target_include_directories(${ARG_OBJECTS} PRIVATE ${root})
  else()
    target_sources(${target} PRIVATE ${header} ${sources} ${token_headers})
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
