# The version of the game, for the desktop build, the package and the browser build alike.
set(OLV2_VERSION 1.0.0)
