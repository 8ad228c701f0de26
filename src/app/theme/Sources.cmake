# Theme, colours, fonts, button styles.
list(APPEND core_sources
  app/theme/BlockButtonStyle.cpp
  app/theme/BlockButtonStyle.h
  app/theme/FontService.cpp
  app/theme/FontService.h
  app/theme/FontStyles.cpp
  app/theme/FontStyles.h
  app/theme/Logging.cpp
  app/theme/Logging.h
  app/theme/PaintedShape.cpp
  app/theme/PaintedShape.h
  app/theme/PaintedSymbol.cpp
  app/theme/PaintedSymbol.h
  app/theme/ShapeHitArea.cpp
  app/theme/ShapeHitArea.h
  app/theme/Theme.cpp
  app/theme/Theme.h
  app/theme/ThemeColors.cpp
  app/theme/ThemeColors.h
  app/theme/ThemeStyle.cpp
  app/theme/ThemeStyle.h
  app/theme/ThemeSwatch.h)
