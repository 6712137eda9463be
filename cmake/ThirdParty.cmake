# The libraries the platform layer is built on (Debian 12 packages, installed by scripts/deps).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(Bullet REQUIRED)   # the Find module: Debian's config file is broken
find_package(RecastDetour REQUIRED)
find_package(OpenAL REQUIRED)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)  # the room directory shared by servers
# The desktop window: GLFW for the window and input, epoxy for OpenGL, ImGui (with its GLFW and
# OpenGL 3 backends compiled in) for the UI, stb for screenshots.
find_package(glfw3 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(CC_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CC_BENCH)
  find_package(benchmark REQUIRED)
endif()

if(NOT TARGET Bullet::Bullet)
  add_library(Bullet::Bullet INTERFACE IMPORTED)
  set_target_properties(Bullet::Bullet PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")
endif()
