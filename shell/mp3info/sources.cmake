# The reader's sources, listed once for the library and for the fuzz build
# (which compiles them itself with the sanitizers).
set(TIRK_MP3INFO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Mp3Header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mp3Info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mp3Reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mp3Source.cpp
)
