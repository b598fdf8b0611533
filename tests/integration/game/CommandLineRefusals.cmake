# Runs the game with options or settings it must refuse and checks that each run ends with an
# error exit code and says why on stderr.
# Variables: GAME, OUT (a scratch directory).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
string(REPEAT "x" 1100000 padding)
file(WRITE ${OUT}/large.json "{\"padding\": \"${padding}\"}")

# Through the shell, so that an empty argument ('') reaches the game; with a scratch home, so
# that a game that wrongly takes an empty --data-dir does not write to the real per-user folder.
function(expect_refused reason arguments)
  execute_process(COMMAND env HOME=${OUT}/home XDG_DATA_HOME=${OUT}/home/.local/share
                          sh -c "exec \"$0\" --headless ${arguments}" ${GAME}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET TIMEOUT 120)
  if(result EQUAL 0)
    message(SEND_ERROR "pickleball ${arguments} was not refused")
  elseif(NOT errors MATCHES "${reason}")
    message(SEND_ERROR "pickleball ${arguments} exited with ${result} without saying '${reason}':\n${errors}")
  endif()
endfunction()

set(data "--frames 5 --data-dir '${OUT}/data'")
expect_refused("seed must be a whole number from 0 to 18446744073709551615" "--seed -1 ${data}")
expect_refused("seed must be a whole number" "--seed 18446744073709551616 ${data}")
expect_refused("seed must be a whole number" "--seed 99999999999999999999999 ${data}")
expect_refused("data directory must not be empty" "--frames 5 --data-dir ''")
expect_refused("is larger than 1024 KiB" "--config '${OUT}/large.json' ${data}")
# The first line of the match log cannot be written: the run stops instead of playing on unlogged.
expect_refused("cannot write the event log /dev/full: No space left on device"
               "--mode training --autoplay --matches 1 --event-log /dev/full --data-dir '${OUT}/data'")
