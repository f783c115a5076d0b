# Installs the pack's build tree into a fresh prefix, builds the host program against the
# installed package and runs it. Run by CTest (install_package_host) with
#   BUILD_DIR   the pack's build tree        WORK_DIR    where the prefix and host build go
#   HOST_DIR    the host's sources          GENERATOR, BUILD_TYPE, CXX_COMPILER  as the pack's
# The prefix is made anew each time, so a file the install forgets cannot linger from an
# earlier run; the host's build tree is kept (the install keeps the files' times, so an
# unchanged pack only relinks the host).
set(prefix ${WORK_DIR}/prefix)
set(host_build ${WORK_DIR}/host)

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(REMOVE_RECURSE ${prefix})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${HOST_DIR} -B ${host_build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${host_build})
run(${host_build}/quorvane_host)
