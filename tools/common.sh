# Shared by tools/run, tools/test and tools/bench.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
# Many test cases wait on a busy database or a timer: two more at once than there are processors keep
# the processors busy meanwhile.
test_jobs=$((jobs + 2))

configure_and_build() {  # folder build-type extra-cmake-args... -- targets...
  local dir="$1" type="$2"; shift 2
  local args=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${args[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$root/$dir" -j "$jobs" --target "${targets[@]}"
  else
    cmake --build "$root/$dir" -j "$jobs"
  fi
}
