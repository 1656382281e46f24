# The browser build's view of Debian's libfmt-dev: header-only (the library file is built for the
# host), from a folder of its own so that /usr/include never comes before Emscripten's libc.
include_guard(GLOBAL)
set(_qm_inc ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_qm_inc})
if(NOT EXISTS ${_qm_inc}/fmt)
  file(CREATE_LINK /usr/include/fmt ${_qm_inc}/fmt SYMBOLIC)
endif()
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_qm_inc}
                      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_qm_inc} INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
set(fmt_VERSION 9.1.0)
