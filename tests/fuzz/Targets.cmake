# The libFuzzer targets, one per reader of outside input: name, check in FuzzChecks, and the
# longest input worth trying (picture lists of one or two pictures are some 31 or 62 kB).
# The fuzz build (scripts/fuzz.sh) runs every one of them and the replay test replays each
# one's corpus in corpus/<name>/, so a target added here is fuzzed and replayed from then on.
set(omnivel_fuzz_targets
  main-file:MainFile:40000
  environment:EnvironmentFile:4096
  picture-list:PictureListFile:70000
  intel-hex:IntelHex:20000
  picture-file:PictureFile:4096
  controller-replies:ControllerReplies:4096)

# Writes a header with one OMNIVEL_FUZZ_TARGET("name", Check) line per target.
function(omnivel_write_fuzz_target_header path)
  set(lines "// Generated from tests/fuzz/Targets.cmake.\n")
  foreach(entry ${omnivel_fuzz_targets})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 check)
    string(APPEND lines "OMNIVEL_FUZZ_TARGET(\"${name}\", ${check})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${path} CONTENT "${lines}")
endfunction()
