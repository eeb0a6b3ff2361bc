# Every library comes from Debian; cmake/packages.txt lists the packages that provide them.
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(BOTAN REQUIRED IMPORTED_TARGET botan-2)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)

# The JDK: jni.h for the bridge, libjvm for the embedded VM, javac for the Java parts.
find_package(Java 11 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED)
include(UseJava)

if(TILES_BENCH)
  find_package(benchmark REQUIRED)
endif()

# fontconfig finds the installed font that writes Chinese (see engine/platform/font_face_lookup.h).
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
