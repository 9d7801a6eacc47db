# The program's pictures, rendered from their SVG sources when it is built:
# it then draws PNGs, which the toolkit reads itself, and never loads an SVG
# renderer, its plug-ins or the pages they touch. Each picture gets a folder
# of its sizes (":/glyphs/04_start/16.png", ".../32.png"), so that the
# listing of a folder of pictures is still the pictures in index order.

add_executable(mdk_render_pictures tools/render_pictures.cpp)
target_link_libraries(mdk_render_pictures PRIVATE Qt6::Svg)
mdk_warnings(mdk_render_pictures)

set(MDK_PICTURE_DIR ${PROJECT_BINARY_DIR}/pictures)
set(MDK_PICTURES)
set(pictureSources)
set(renderArguments)
set(pictureFolders)
set(pictureEntries)

# svg: the source; picture: its resource path without the suffix; sizes: each
# WIDTH or WIDTHxHEIGHT; one size alone is the file "<picture>.png", several
# make the folder "<picture>/" with a file per size, named by its width.
function(mdk_picture svg picture)
  list(APPEND pictureSources ${svg})
  list(LENGTH ARGN count)
  foreach(size ${ARGN})
    if(count EQUAL 1)
      set(file ${picture}.png)
    else()
      string(REGEX REPLACE "x.*" "" width ${size})
      set(file ${picture}/${width}.png)
    endif()
    get_filename_component(folder ${MDK_PICTURE_DIR}/${file} DIRECTORY)
    list(APPEND pictureFolders ${folder})
    list(APPEND renderArguments ${svg} ${MDK_PICTURE_DIR}/${file} ${size})
    list(APPEND MDK_PICTURES ${MDK_PICTURE_DIR}/${file})
    string(APPEND pictureEntries "  <file alias=\"${file}\">${MDK_PICTURE_DIR}/${file}</file>\n")
  endforeach()
  foreach(variable pictureSources renderArguments MDK_PICTURES pictureFolders pictureEntries)
    set(${variable} ${${variable}} PARENT_SCOPE)
  endforeach()
endfunction()

set(resources ${PROJECT_SOURCE_DIR}/resources)
# The toolbar's glyphs are drawn at 16 pixels, twice that on a screen of
# double density.
file(GLOB glyphs CONFIGURE_DEPENDS ${resources}/glyphs/*.svg)
foreach(glyph ${glyphs})
  get_filename_component(name ${glyph} NAME_WE)
  mdk_picture(${glyph} glyphs/${name} 16 32)
endforeach()
# Window and tray icons: the sizes that window managers and tray hosts ask for.
foreach(icon form icon1 icon2 icon3 mainicon)
  mdk_picture(${resources}/icons/${icon}.svg icons/${icon} 16 22 24 32 48 64)
endforeach()
mdk_picture(${resources}/manual/ok.svg manual/ok 16 32)
# Scaled to its band by the window, as the SVG was drawn at its own size.
mdk_picture(${resources}/banner/banner.svg banner/banner 575x76)

list(REMOVE_DUPLICATES pictureFolders)
add_custom_command(OUTPUT ${MDK_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pictureFolders}
  COMMAND mdk_render_pictures ${renderArguments}
  DEPENDS mdk_render_pictures ${pictureSources}
  COMMENT "Rendering the pictures"
  VERBATIM)
file(CONFIGURE OUTPUT ${MDK_PICTURE_DIR}/pictures.qrc
  CONTENT "<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/\">\n${pictureEntries}</qresource></RCC>\n")
set_property(SOURCE ${MDK_PICTURE_DIR}/pictures.qrc PROPERTY AUTORCC_OPTIONS --no-compress)
