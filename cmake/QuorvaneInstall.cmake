# The pack as a package that other programs use. `cmake --install <build> --prefix <dir>`
# puts under <dir>:
#   include/quorvane/   the libraries' headers, by their paths below src/, so that a host
#                       includes "widgets/query_builder.h" as the pack's own sources do;
#   lib/                the static libraries (libquorvane_<library>.a), and under lib/quorvane/objects/ the Qt
#                       resources compiled into them (the languages, keyword lists and
#                       pictures; the libraries need no other files at run time);
#   lib/cmake/Quorvane/ the package configuration: find_package(Quorvane) gives imported
#                       targets Quorvane::<library> (Quorvane::widgets, Quorvane::ado,
#                       Quorvane::dialects, ...) and finds Qt 6, pugixml and ODBC for them.
# The generated parsers' headers stay in the build tree: only the dialects' sources
# include them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORVANE_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quorvane)
set(QUORVANE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)

# quorvane_resources(<target> <name> <qt_add_resources arguments>...)
#
# qt_add_resources for a library of the pack. Qt compiles the resources of a static
# library into object libraries of their own that every program linking the library must
# link too: they are remembered here, and installed with the libraries.
function(quorvane_resources target name)
  qt_add_resources(${target} ${name} ${ARGN} OUTPUT_TARGETS object_targets)
  set_property(GLOBAL APPEND PROPERTY quorvane_resource_targets ${object_targets})
endfunction()

# The include directories of a library: ROOT in the build tree, the installed headers'
# root in a host.
function(quorvane_public_includes target root)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>
                                              $<INSTALL_INTERFACE:${QUORVANE_INSTALL_INCLUDEDIR}>)
endfunction()

# Called at the top level after the libraries exist: installs every static library below
# src/ with its resources, the headers and the package configuration.
function(quorvane_install_package)
  quorvane_targets_below(${PROJECT_SOURCE_DIR}/src targets)
  set(libraries)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND libraries ${target})
      # Files named by the pack (libquorvane_core.a), not libcore.a beside other
      # libraries of the prefix; the imported target keeps the short name.
      set_target_properties(${target} PROPERTIES OUTPUT_NAME quorvane_${target})
    endif()
  endforeach()
  get_property(resource_targets GLOBAL PROPERTY quorvane_resource_targets)
  install(TARGETS ${libraries} ${resource_targets} EXPORT QuorvaneLibraries
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorvane/objects)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${QUORVANE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
  install(EXPORT QuorvaneLibraries NAMESPACE Quorvane:: DESTINATION ${QUORVANE_INSTALL_CMAKEDIR})

  set(config_dir ${PROJECT_BINARY_DIR}/package)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvaneConfig.cmake.in
    ${config_dir}/QuorvaneConfig.cmake INSTALL_DESTINATION ${QUORVANE_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${config_dir}/QuorvaneConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${config_dir}/QuorvaneConfig.cmake ${config_dir}/QuorvaneConfigVersion.cmake
    DESTINATION ${QUORVANE_INSTALL_CMAKEDIR})
endfunction()
