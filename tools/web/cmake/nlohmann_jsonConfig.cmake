# The browser build's view of Debian's nlohmann-json3-dev: the headers only, from a folder of
# their own, so /usr/include (glibc's headers) never comes before Emscripten's libc.
include_guard(GLOBAL)
set(_qm_inc ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_qm_inc})
if(NOT EXISTS ${_qm_inc}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${_qm_inc}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_qm_inc}
                      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_qm_inc})
set(nlohmann_json_VERSION 3.11.2)
