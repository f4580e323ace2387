# Third-party libraries. Every program is offered all of them, and the linker keeps those it uses.
find_package(PkgConfig REQUIRED)
find_program(PYTHON python3 REQUIRED)

pkg_check_modules(THIRD_PARTY REQUIRED
    sdl2 SDL2_image glesv2 freetype2 harfbuzz tinygltf openal imgui
    libcurl openssl zlib pugixml fmt icu-i18n sqlite3 libenet libnotify)
list(APPEND THIRD_PARTY_LIBRARIES boost_json)
