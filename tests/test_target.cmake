# A test program of this project: built with the project's warnings, and
# with the source root on its include path, since tests reach into the
# library's internal headers as well as its public ones.
function(vornect_test_target target)
  vornect_warnings(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
