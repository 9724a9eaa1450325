# Running the cross-built Windows programs under Wine: ctest runs every test
# executable through the wrapper wine-run, which keeps the Wine prefixes in
# this build folder (the state folder "wine").
set(DECAY_WINE_STATE_DIR ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(DECAY_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DECAY_WINE_RUN})
