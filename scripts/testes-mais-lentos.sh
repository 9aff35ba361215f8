#!/usr/bin/env bash
# Prints the slowest test programs of a CTest run, slowest first, with their times and
# whether they failed, from the JUnit file that `ctest --output-junit` writes (one
# <testcase> element per program; a program's own output inside it is escaped, so it can
# never pass for another program).
# Usage: testes-mais-lentos.sh <junit.xml> [how many: 10]
set -eu
export LC_ALL=C
ficheiro=${1:?usage: $0 <junit.xml> [how many]}
quantos=${2:-10}
if [ ! -r "$ficheiro" ]; then
    echo "No test times: $ficheiro was not written." >&2
    exit 1
fi
echo "Slowest test programs:"
grep -o '<testcase [^>]*>' "$ficheiro" \
    | sed -n 's/.* name="\([^"]*\)".* time="\([^"]*\)".* status="\([^"]*\)".*/\2 \1 \3/p' \
    | sort -g -r -k1,1 \
    | awk -v n="$quantos" 'NR <= n {
          estado = $3 == "run" ? "" : ($3 == "fail" ? "  (failed)" : "  (" $3 ")")
          printf "%8.1f s  %s%s\n", $1, $2, estado
      }'
