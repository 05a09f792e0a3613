# The tests' font configuration: the DejaVu faces of Debian's fonts-dejavu-core and fonts-dejavu-extra
# (the golden pictures show the real oblique faces of the latter) and the stock rules of Debian's
# fontconfig-config and fonts-dejavu-core, minus the user's and the machine's local files. The tests point
# fontconfig at it (FONTCONFIG_FILE), so text measures and renders the same whatever else is installed.
# Sets CFG_TEST_FONTS_CONF to the generated file.
set(cfg_test_fonts_core DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf
    DejaVuSerif.ttf DejaVuSerif-Bold.ttf)
set(cfg_test_fonts_extra DejaVuMathTeXGyre.ttf DejaVuSans-BoldOblique.ttf DejaVuSans-ExtraLight.ttf
    DejaVuSans-Oblique.ttf DejaVuSansCondensed-Bold.ttf DejaVuSansCondensed-BoldOblique.ttf
    DejaVuSansCondensed-Oblique.ttf DejaVuSansCondensed.ttf DejaVuSansMono-BoldOblique.ttf
    DejaVuSansMono-Oblique.ttf DejaVuSerif-BoldItalic.ttf DejaVuSerif-Italic.ttf DejaVuSerifCondensed-Bold.ttf
    DejaVuSerifCondensed-BoldItalic.ttf DejaVuSerifCondensed-Italic.ttf DejaVuSerifCondensed.ttf)
set(CFG_TEST_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(globs "")
foreach(pkg core extra)
  foreach(f ${cfg_test_fonts_${pkg}})
    if(NOT EXISTS ${CFG_TEST_FONT_DIR}/${f})
      message(FATAL_ERROR "the tests need ${CFG_TEST_FONT_DIR}/${f} (Debian package fonts-dejavu-${pkg})")
    endif()
    string(APPEND globs "      <glob>${CFG_TEST_FONT_DIR}/${f}</glob>\n")
  endforeach()
endforeach()
set(CFG_TEST_FONT_GLOBS "${globs}")

# The rules a stock Debian system enables, in their order; 50-user and 51-local (the user's and the
# machine's own settings) are left out on purpose.
set(cfg_test_font_rule_files
    10-hinting-slight.conf 10-scale-bitmap-fonts.conf 10-yes-antialias.conf 11-lcdfilter-default.conf
    20-unhint-small-dejavu-sans-mono.conf 20-unhint-small-dejavu-sans.conf 20-unhint-small-dejavu-serif.conf
    20-unhint-small-vera.conf 30-metric-aliases.conf 40-nonlatin.conf 45-generic.conf 45-latin.conf
    48-spacing.conf 49-sansserif.conf 57-dejavu-sans-mono.conf 57-dejavu-sans.conf 57-dejavu-serif.conf
    60-generic.conf 60-latin.conf 65-nonlatin.conf 69-unifont.conf 70-no-bitmaps.conf 80-delicious.conf
    90-synthetic.conf)
set(rules "")
foreach(f ${cfg_test_font_rule_files})
  unset(rule)
  find_file(rule ${f} PATHS /usr/share/fontconfig/conf.avail /etc/fonts/conf.avail NO_DEFAULT_PATH NO_CACHE)
  if(NOT rule)
    message(FATAL_ERROR "the tests' font rules need ${f} (Debian packages fontconfig-config, fonts-dejavu-core)")
  endif()
  string(APPEND rules "  <include>${rule}</include>\n")
endforeach()
set(CFG_TEST_FONT_RULES "${rules}")
set(CFG_TEST_FONT_CACHE ${CMAKE_BINARY_DIR}/fontconfig-cache)
set(CFG_TEST_FONTS_CONF ${CMAKE_BINARY_DIR}/tests/fonts.conf)
configure_file(${CMAKE_SOURCE_DIR}/tests/fonts/fonts.conf.in ${CFG_TEST_FONTS_CONF} @ONLY)
