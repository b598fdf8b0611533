# Runs the game for a few frames with --screenshot and checks that a PNG of the window's
# size was written; --screenshot with --headless must be refused.
# Variables: GAME, XVFB_RUN, OUT (a scratch directory).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(png ${OUT}/home.png)
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24 -noreset" ${GAME} --screenshot ${png} --frames 3 --data-dir ${OUT}/data
  RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pickleball --screenshot exited with ${result}")
endif()
if(NOT EXISTS ${png})
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${png} header LIMIT 24 HEX)
# PNG signature, then the IHDR chunk with width 1280 (0x500) and height 720 (0x2d0).
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000500000002d0")
  message(FATAL_ERROR "not a 1280x720 PNG: ${header}")
endif()
execute_process(COMMAND ${GAME} --headless --screenshot ${OUT}/no.png --frames 1 --data-dir ${OUT}/data
                RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
if(refused EQUAL 0 OR EXISTS ${OUT}/no.png)
  message(FATAL_ERROR "--screenshot with --headless was not refused")
endif()
