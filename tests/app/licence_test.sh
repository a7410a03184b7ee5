#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file the project writes names its licence in an SPDX line at its top.
#   licence_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
missing=0
while IFS= read -r -d '' f; do
  if ! head -n 2 "$f" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "no SPDX line: $f" >&2
    missing=$((missing + 1))
  fi
done < <(find CMakeLists.txt src tests bench fuzz cmake scripts .ci -type f \
  \( -name '*.h' -o -name '*.cpp' -o -name '*.cmake' -o -name '*.sh' -o -name CMakeLists.txt \
  -o -path 'scripts/*' -o -path '.ci/*' \) -not -path 'fuzz/corpus/*' -print0)
[ "$missing" -eq 0 ] || { echo "licence test: $missing files without an SPDX line" >&2; exit 1; }
