# One static library per source folder; every source file in the folder belongs to it, so adding
# a class is adding its .h/.cpp pair.
function(qm_folder_library name folder)
  file(GLOB _srcs CONFIGURE_DEPENDS ${QM_SRC_DIR}/${folder}/*.cpp)
  file(GLOB _hdrs CONFIGURE_DEPENDS ${QM_SRC_DIR}/${folder}/*.h)
  if(NOT _srcs)
    set(_srcs ${QM_SRC_DIR}/engine/Empty.cpp)
  endif()
  add_library(${name} STATIC ${_srcs} ${_hdrs})
  target_include_directories(${name} PUBLIC ${QM_SRC_DIR})
endfunction()
