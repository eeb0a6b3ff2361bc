# cmake -DLAME=<lame> -DWAV_DIR=<dir> -DMP3_DIR=<dir> -P encode_mp3.cmake
# Encodes every WAV of WAV_DIR to an MP3 of the same name in MP3_DIR, then removes the WAV.
file(MAKE_DIRECTORY "${MP3_DIR}")
file(GLOB wav_files "${WAV_DIR}/*.wav")
foreach(wav ${wav_files})
  get_filename_component(stem "${wav}" NAME_WLE)
  execute_process(COMMAND "${LAME}" --quiet -m m -b 64 "${wav}" "${MP3_DIR}/${stem}.mp3"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lame failed on ${wav}")
  endif()
  file(REMOVE "${wav}")
endforeach()
