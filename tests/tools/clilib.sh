# Shared by the tarsenio-dat end-to-end scripts: a scratch folder to work
# in, failures counted rather than fatal, and exit codes checked. The tool
# speaks English here, whatever the machine's language.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_status() { # expected, then the command
  local want=$1; shift
  "$@" >out.txt 2>err.txt; local got=$?
  [ "$got" = "$want" ] || fail "$* exited $got, expected $want: $(cat err.txt)"
}
