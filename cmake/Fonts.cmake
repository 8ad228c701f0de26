# Font files the application carries among its resources (":/Fonts"), copied
# at configure time from the Debian fonts-* packages that scripts/setup-deps
# installs, each package's copyright file beside them. The faces the styles
# ask for are mapped onto these by src/platform/fonts/FontAliases.cpp.
#
# Each entry: <debian package>|<path under /usr/share/fonts>
set(QUILLORY_FONT_FILES
  "fonts-inter|opentype/inter/Inter-Regular.otf"
  "fonts-inter|opentype/inter/Inter-ExtraLight.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-ExtraLight.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-Light.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-Regular.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-Medium.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-SemiBold.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-Bold.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-ExtraBold.otf"
  "fonts-league-spartan|opentype/league-spartan/LeagueSpartan-Black.otf"
  "fonts-lato|truetype/lato/Lato-Thin.ttf"
  "fonts-lato|truetype/lato/Lato-Light.ttf"
  "fonts-lato|truetype/lato/Lato-Regular.ttf"
  "fonts-lato|truetype/lato/Lato-Medium.ttf"
  "fonts-lato|truetype/lato/Lato-Semibold.ttf"
  "fonts-lato|truetype/lato/Lato-Bold.ttf"
  "fonts-lato|truetype/lato/Lato-Black.ttf"
  "fonts-roboto-unhinted|truetype/roboto/unhinted/RobotoTTF/Roboto-Light.ttf"
  "fonts-cabin|opentype/cabin/Cabin-Regular.otf"
  "fonts-open-sans|truetype/open-sans/OpenSans-Light.ttf"
  "fonts-vollkorn|truetype/vollkorn/Vollkorn-Regular.ttf"
  "fonts-karla|truetype/karla/Karla-Regular.otf"
  "fonts-manrope|truetype/manrope/Manrope-ExtraLight.ttf"
  "fonts-manrope|truetype/manrope/Manrope-Light.ttf"
  "fonts-manrope|truetype/manrope/Manrope-Regular.ttf"
  "fonts-manrope|truetype/manrope/Manrope-Medium.ttf"
  "fonts-manrope|truetype/manrope/Manrope-SemiBold.ttf"
  "fonts-manrope|truetype/manrope/Manrope-Bold.ttf"
  "fonts-manrope|truetype/manrope/Manrope-ExtraBold.ttf"
  "fonts-sora|opentype/sora/Sora-Thin.otf"
  "fonts-sora|opentype/sora/Sora-ExtraLight.otf"
  "fonts-sora|opentype/sora/Sora-Light.otf"
  "fonts-sora|opentype/sora/Sora-Regular.otf"
  "fonts-sora|opentype/sora/Sora-SemiBold.otf"
  "fonts-sora|opentype/sora/Sora-Bold.otf"
  "fonts-sora|opentype/sora/Sora-ExtraBold.otf"
  "fonts-cantarell|opentype/cantarell/Cantarell-Regular.otf"
  "fonts-ebgaramond|opentype/ebgaramond/EBGaramond12-Regular.otf"
  "fonts-quicksand|truetype/quicksand/Quicksand-Regular.ttf"
  "fonts-jetbrains-mono|truetype/jetbrains-mono/JetBrainsMono-Light.ttf")

function(quillory_bundle_fonts target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/bundled-fonts)
  set(files)
  set(packages)
  foreach(entry IN LISTS QUILLORY_FONT_FILES)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 package)
    list(GET parts 1 path)
    get_filename_component(name ${path} NAME)
    if(EXISTS /usr/share/fonts/${path})
      configure_file(/usr/share/fonts/${path} ${out}/Fonts/${name} COPYONLY)
      list(APPEND files ${out}/Fonts/${name})
      list(APPEND packages ${package})
    else()
      # The styles of a missing face draw in the system font; the fonts test
      # reports the gap.
      message(WARNING "Font ${path} is missing: run scripts/setup-deps (package ${package})")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  foreach(package IN LISTS packages)
    if(EXISTS /usr/share/doc/${package}/copyright)
      configure_file(/usr/share/doc/${package}/copyright ${out}/Fonts/licenses/${package}.txt COPYONLY)
      list(APPEND files ${out}/Fonts/licenses/${package}.txt)
    endif()
  endforeach()
  if(files)
    qt_add_resources(${target} quillory_fonts PREFIX "/" BASE ${out} BIG_RESOURCES FILES ${files})
  endif()
endfunction()
