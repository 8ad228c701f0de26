# Theme, colours, fonts, button styles.
list(APPEND core_sources
  ui/theme/BlockButtonStyle.cpp
  ui/theme/BlockButtonStyle.h
  ui/theme/FontService.cpp
  ui/theme/FontService.h
  ui/theme/FontStyles.cpp
  ui/theme/FontStyles.h
  ui/theme/FramePacer.cpp
  ui/theme/FramePacer.h
  ui/theme/Logging.cpp
  ui/theme/Logging.h
  ui/theme/PaintedShape.cpp
  ui/theme/PaintedShape.h
  ui/theme/PaintedSymbol.cpp
  ui/theme/PaintedSymbol.h
  ui/theme/SceneDrawing.cpp
  ui/theme/SceneDrawing.h
  ui/theme/ShapeHitArea.cpp
  ui/theme/ShapeHitArea.h
  ui/theme/Theme.cpp
  ui/theme/Theme.h
  ui/theme/ThemeColors.cpp
  ui/theme/ThemeColors.h
  ui/theme/ThemeStyle.cpp
  ui/theme/ThemeStyle.h
  ui/theme/ThemeSwatch.h)
