# Puts the shipped program INI into the program folder unless one is there:
# the program writes its settings (language, installation) into that file,
# and a rebuild must not take them back.
if(NOT EXISTS "${DESTINO}")
  configure_file("${ORIGEN}" "${DESTINO}" COPYONLY)
endif()
