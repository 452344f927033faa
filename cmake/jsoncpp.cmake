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

# One change of ours is applied to the extracted sources, so that the library
# needs no C++ stream: the reader converts numbers with strtod (the same
# results as the classic-locale stream it used), assertion messages are
# thrown as they are, nothing includes <iostream>, and JSONCPP_READER_ONLY
# leaves out the writers and the stream entry points (parse from a
# std::istream, operator>>, toStyledString). One stream anywhere in the exe
# links the whole locale library (every facet, for char and wchar_t; about
# 0.8 MB): the linker cannot drop unused functions here, since each one's
# unwind entry keeps it alive.
set(JSONCPP_PATCH "${CMAKE_CURRENT_LIST_DIR}/jsoncpp-reader-only.patch")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${JSONCPP_PATCH}")
file(SHA256 "${JSONCPP_PATCH}" patch_hash)
set(jsoncpp_dir "${CMAKE_BINARY_DIR}/_deps/jsoncpp")
set(jsoncpp_stamp "${jsoncpp_dir}/patched")
if(EXISTS "${jsoncpp_stamp}")
    file(READ "${jsoncpp_stamp}" stamp_hash)
endif()
if(NOT stamp_hash STREQUAL patch_hash)
    file(REMOVE_RECURSE "${jsoncpp_dir}")
    file(ARCHIVE_EXTRACT INPUT "${JSONCPP_TARBALL}" DESTINATION "${jsoncpp_dir}")
    find_program(PATCH_PROGRAM patch REQUIRED)
    execute_process(COMMAND "${PATCH_PROGRAM}" -p1 --quiet --input "${JSONCPP_PATCH}"
                    WORKING_DIRECTORY "${jsoncpp_dir}" RESULT_VARIABLE patch_result)
    if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR "JsonCpp: ${JSONCPP_PATCH} does not apply")
    endif()
    file(WRITE "${jsoncpp_stamp}" "${patch_hash}")
endif()
set(src "${jsoncpp_dir}/jsoncpp-1.9.5")

# The program reads JSON and never writes any. json_writer.cpp stays for the
# value-to-text conversions that Value::asString uses.
add_library(jsoncpp_static STATIC
    ${src}/src/lib_json/json_reader.cpp
    ${src}/src/lib_json/json_value.cpp
    ${src}/src/lib_json/json_writer.cpp)
target_compile_definitions(jsoncpp_static PRIVATE JSONCPP_READER_ONLY)
target_include_directories(jsoncpp_static SYSTEM PUBLIC ${src}/include)
target_include_directories(jsoncpp_static PRIVATE ${src}/src/lib_json)
if(WIN32)
    # Lets the exe's linker drop the parts of the library it never calls.
    target_compile_options(jsoncpp_static PRIVATE -ffunction-sections)
endif()
