# Unity builds and the other settings that keep a clean build cheap.
#
# Most of what a translation unit costs is the Qt and standard headers it includes (or the
# precompiled header it loads): a small source compiles in about the time of an empty one.
# A unity build compiles QUORVANE_UNITY_BATCH sources of a target at a time, as one
# translation unit that includes them, which makes a clean build several times cheaper.
# A name that two sources of a target define in their anonymous namespaces clashes when
# both land in one batch: share the helper (it is usually the same code twice), rename
# it, or leave one source out with the source property SKIP_UNITY_BUILD_INCLUSION.
option(QUORVANE_UNITY_BUILD "Compile several sources of a target as one translation unit" ON)
set(QUORVANE_UNITY_BATCH 16 CACHE STRING "Sources per translation unit of a unity build")
if(QUORVANE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QUORVANE_UNITY_BATCH})
endif()

# GCC warns when a class defined outside the main file has a base or member from an
# anonymous namespace, as a header's class would be a different type in each file that
# includes it. In a unity build every source is included, so a test fixture in an
# anonymous namespace and its tests would raise it; the warning says nothing there.
function(quorvane_unity_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
  endif()
endfunction()

# The targets of DIR and of the folders below it.
function(quorvane_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    quorvane_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called at the end of the top level, once every target exists:
# - sources that the build generates (the parsers that qvgrammar writes, resources) stay
#   translation units of their own: a generated parser is large and split into parts
#   that are meant to compile in parallel;
# - AUTOMOC's collection of a target's moc files compiles without the precompiled header:
#   for most targets it is empty, and loading the header would be nearly all its cost.
function(quorvane_finish_targets)
  quorvane_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
      if(generated)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
