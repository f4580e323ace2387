# The typefaces come from system packages, and are copied in beside the other assets.
set(font_files)
foreach(font Inter-Medium.otf Inter-SemiBold.otf Inter-ExtraBold.otf BebasNeue-Bold.otf MaterialIcons-Regular.ttf)
    find_file(FONT_${font} ${font} REQUIRED PATH_SUFFIXES
        share/fonts/opentype/inter share/fonts/opentype/bebas-neue share/fonts/truetype/material-design-icons-iconfont)
    list(APPEND font_files ${FONT_${font}})
endforeach()

file(MAKE_DIRECTORY ${GENERATED_ASSETS}/Fonts)
brim_generate(fonts COMMAND ${CMAKE_COMMAND} -E copy ${font_files} ${GENERATED_ASSETS}/Fonts)
