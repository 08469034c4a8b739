# The shell tests' checks, sourced: `check WHAT COMMAND...` runs COMMAND and
# says WHAT when it fails; `checks_end NAME` prints "NAME: N passed, N
# failed" and fails when any did.
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what" >&2; failed=$((failed + 1)); fi
}
checks_end() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
