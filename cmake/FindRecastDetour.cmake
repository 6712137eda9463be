# Debian's librecast-dev ships no CMake config: find the headers and the two libraries.
find_path(RecastDetour_INCLUDE_DIR recastnavigation/Recast.h)
find_library(RecastDetour_Recast_LIBRARY Recast)
find_library(RecastDetour_Detour_LIBRARY Detour)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastDetour REQUIRED_VARS
  RecastDetour_INCLUDE_DIR RecastDetour_Recast_LIBRARY RecastDetour_Detour_LIBRARY)
if(RecastDetour_FOUND AND NOT TARGET RecastDetour::RecastDetour)
  add_library(RecastDetour::RecastDetour INTERFACE IMPORTED)
  set_target_properties(RecastDetour::RecastDetour PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RecastDetour_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${RecastDetour_Detour_LIBRARY};${RecastDetour_Recast_LIBRARY}")
endif()
