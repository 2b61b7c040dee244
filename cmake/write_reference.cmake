# Writes one text the command-line tool makes from its own table of commands
# (the manual page or a shell completion), gzipped when GZIP is given.
#   cmake -DTOOL=quorimet-cli -DKIND=man|bash|zsh -DOUTPUT=file [-DGZIP=gzip] -P write_reference.cmake
execute_process(COMMAND ${TOOL} --generate-reference ${KIND}
                OUTPUT_FILE ${OUTPUT}.tmp
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${TOOL} --generate-reference ${KIND} failed: ${result}")
endif()
if(GZIP)
  # -n: no name and time stamp inside, so that the same text gives the same bytes.
  execute_process(COMMAND ${GZIP} -9 -n -c ${OUTPUT}.tmp OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
  file(REMOVE ${OUTPUT}.tmp)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed: ${result}")
  endif()
else()
  file(RENAME ${OUTPUT}.tmp ${OUTPUT})
endif()
