# JsonCpp from Debian's source tarball, checksum pinned. Only its three
# sources are compiled: its own CMakeLists changes global settings.
set(JSONCPP_TARBALL "${LUMI_DEPS_DIR}/libjsoncpp_1.9.5.orig.tar.gz")
set(JSONCPP_SHA256 f409856e5920c18d0c2fb85276e24ee607d2a09b5e7d5f0a371368903c275da2)

if(NOT EXISTS "${JSONCPP_TARBALL}")
    message(FATAL_ERROR "JsonCpp tarball missing: ${JSONCPP_TARBALL} (run scripts/build)")
endif()
file(SHA256 "${JSONCPP_TARBALL}" actual)
if(NOT actual STREQUAL JSONCPP_SHA256)
    message(FATAL_ERROR "JsonCpp tarball checksum mismatch: ${actual}")
endif()

set(jsoncpp_dir "${CMAKE_BINARY_DIR}/_deps/jsoncpp")
if(NOT EXISTS "${jsoncpp_dir}/jsoncpp-1.9.5/src/lib_json/json_value.cpp")
    file(ARCHIVE_EXTRACT INPUT "${JSONCPP_TARBALL}" DESTINATION "${jsoncpp_dir}")
endif()
set(src "${jsoncpp_dir}/jsoncpp-1.9.5")

add_library(jsoncpp_static STATIC
    ${src}/src/lib_json/json_reader.cpp
    ${src}/src/lib_json/json_value.cpp
    ${src}/src/lib_json/json_writer.cpp)
target_include_directories(jsoncpp_static SYSTEM PUBLIC ${src}/include)
target_include_directories(jsoncpp_static PRIVATE ${src}/src/lib_json)
if(WIN32)
    # Lets the exe's linker drop the parts of the library it never calls.
    target_compile_options(jsoncpp_static PRIVATE -ffunction-sections -fdata-sections)
endif()
