# libFuzzer targets, each with its seed corpus copied from the shipped assets and
# test fixtures at build time, all in build-fuzz/fuzz/. `fuzzers` builds them all.
# Read by fuzzing.cmake at the end of the main project.
set(fuzzOut ${CMAKE_BINARY_DIR}/fuzz)
add_library(fuzz_support STATIC ${TILES_FUZZ_DIR}/support/fuzz_engine.cpp)
target_include_directories(fuzz_support PUBLIC ${TILES_FUZZ_DIR})
target_link_libraries(fuzz_support PUBLIC game engine_headless)
tiles_warnings(fuzz_support)

add_custom_target(fuzzers)

# tiles_fuzz_target(NAME [SOURCE file] [DICTIONARY file] SEEDS glob...
#                   [BUILT_SEEDS dir... BUILT_BY target...]): program NAME_fuzz from
# NAME_fuzz.cpp (or SOURCE); seeds (globs from the repository root, plus the
# regression inputs in tests/reliability/inputs/NAME/, plus the folders of the build
# tree that the BUILT_BY targets fill) copied into seeds/NAME/; the dictionary
# copied to NAME_fuzz.dict, where fuzz/run finds it.
function(tiles_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;DICTIONARY" "SEEDS;BUILT_SEEDS;BUILT_BY" ${ARGN})
  set(program ${name}_fuzz)
  if(NOT ARG_SOURCE)
    set(ARG_SOURCE ${program}.cpp)
  endif()
  add_executable(${program} ${TILES_FUZZ_DIR}/${ARG_SOURCE})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${fuzzOut})
  target_link_libraries(${program} PRIVATE fuzz_support)
  target_link_options(${program} PRIVATE -fsanitize=fuzzer)
  tiles_warnings(${program})

  set(patterns)
  foreach(glob IN LISTS ARG_SEEDS ITEMS tests/reliability/inputs/${name}/*)
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/${glob})
  endforeach()
  file(GLOB seeds CONFIGURE_DEPENDS ${patterns})
  set(seedDir ${fuzzOut}/seeds/${name})
  set(copies COMMAND ${CMAKE_COMMAND} -E rm -rf ${seedDir}
             COMMAND ${CMAKE_COMMAND} -E make_directory ${seedDir})
  foreach(seed IN LISTS seeds)
    # Same-named files of different folders stay apart.
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${seed})
    string(REPLACE "/" "_" flat ${relative})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${seed} ${seedDir}/${flat})
  endforeach()
  foreach(folder IN LISTS ARG_BUILT_SEEDS)
    get_filename_component(folderName ${folder} NAME)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_directory ${folder}
         ${seedDir}/${folderName})
  endforeach()
  if(ARG_DICTIONARY)
    set(dictionary ${TILES_FUZZ_DIR}/dictionaries/${ARG_DICTIONARY})
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${dictionary}
         ${fuzzOut}/${program}.dict)
  endif()
  add_custom_command(OUTPUT ${seedDir}.stamp ${copies}
                     COMMAND ${CMAKE_COMMAND} -E touch ${seedDir}.stamp
                     DEPENDS ${seeds} ${dictionary} ${ARG_BUILT_BY}
                     COMMENT "Seeds of ${program}" VERBATIM)
  add_custom_target(${program}_seeds DEPENDS ${seedDir}.stamp)
  add_dependencies(fuzzers ${program} ${program}_seeds)
endfunction()

# One table_fuzz.cpp program per kind of table reader, fed to every table of its kind
# and seeded with those tables as shipped and as the tests have them.
function(tiles_table_fuzz_target name)
  set(globs)
  foreach(table IN LISTS ARGN)
    list(APPEND globs Resources/*_Json/${table} tests/fixtures/tables/*/${table}
         tests/fixtures/player/*/*/${table})
  endforeach()
  tiles_fuzz_target(${name} SOURCE table_fuzz.cpp DICTIONARY tables.dict SEEDS ${globs})
  list(JOIN ARGN " " tables)
  target_compile_definitions(${name}_fuzz PRIVATE "TILES_FUZZ_TABLES=\"${tables}\"")
endfunction()

# Rows filed under a numeric key column.
tiles_table_fuzz_target(table_keyed Box.json CompetitiveMode.json Configure.json
  Covermusic.json DekaronMode.json DekaronReward.json Exchange.json Gem.json Grade.json
  Headportrait.json Initialize.json Item.json Limit_Package.json Musical_Instruments.json
  Package.json Signin.json Task.json Text.json)
# Keyed rows with the free-text speed-step and colour columns.
tiles_table_fuzz_target(table_music Music.json)
# Consecutive rows with one key are the stages or offers of one record.
tiles_table_fuzz_target(table_grouped Achievement.json Shop_Item.json)
# Records keyed by their row, no key column.
tiles_table_fuzz_target(table_row_indexed Shop_Hp.json)
# One list per instrument column, no key.
tiles_table_fuzz_target(table_columns Click_sound.json)
tiles_fuzz_target(score DICTIONARY score.dict SEEDS Resources/musicXML/*.xml)
tiles_fuzz_target(bitmap_font DICTIONARY fnt.dict SEEDS Resources/*.fnt Resources/*/*.fnt
  tests/fixtures/fonts/*.fnt)
tiles_fuzz_target(particle_plist DICTIONARY plist.dict SEEDS Resources/*.plist
  Resources/*/*.plist tests/fixtures/particles/*.plist tests/fixtures/atlases/*.plist)
tiles_fuzz_target(layout DICTIONARY layout.dict SEEDS Resources/*.csb Resources/*/*.csb
  tests/fixtures/layouts/*.csb)
tiles_fuzz_target(armature DICTIONARY armature.dict SEEDS Resources/*.ExportJson
  Resources/*/*.ExportJson tests/fixtures/armatures/*.ExportJson)
# Seeded with the tables and scores as the build encrypts them for shipping.
set(encrypted)
if(TARGET encrypted_resources)
  set(encrypted BUILT_SEEDS ${CMAKE_BINARY_DIR}/encrypted/Resources/English_Json
                            ${CMAKE_BINARY_DIR}/encrypted/Resources/musicXML
                BUILT_BY encrypted_resources)
endif()
tiles_fuzz_target(resource_decryption SEEDS Resources/musicXML/ode_to_joy.xml ${encrypted})
# A reply body as the HTTP client hands it over; seeds in tests/reliability/inputs/server_reply/.
tiles_fuzz_target(server_reply DICTIONARY server_reply.dict)
