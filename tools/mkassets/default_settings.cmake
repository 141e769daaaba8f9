# Writes the first-start settings (music, effects and goal sound on) into the game folder,
# only when no settings file is there: a player's own settings are never overwritten.
if(NOT EXISTS "${OUT}")
  string(ASCII 13 CR)
  file(WRITE "${OUT}" "BGM     = 1${CR}\nSE      = 1${CR}\nGoalSnd = 1${CR}\n")
endif()
