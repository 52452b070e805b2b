#!/usr/bin/env bash
# Keeps the project's own C++ sources (the .cpp and .h files in git, and new ones it does not ignore) in the
# formatting of .clang-format.
#   ./scripts/format.sh            rewrites every file that drifts from it
#   ./scripts/format.sh --check    changes nothing: shows where each file drifts and fails when one does
# The reference is Debian 12's clang-format (14), which scripts/install-deps.sh installs; another version may
# place a few lines otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
    "") ;;
    --check) check=true ;;
    *)
        echo "usage: $0 [--check]" >&2
        exit 2
        ;;
esac

command -v clang-format >/dev/null || ./scripts/install-deps.sh

files=()
while IFS= read -r -d '' f; do
    # A file deleted but not yet removed from git is left out.
    if [ -e "$f" ]; then files+=("$f"); fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')

if ! $check; then
    clang-format --style=file -i "${files[@]}"
elif ! clang-format --style=file --dry-run --Werror "${files[@]}"; then
    echo "format: the places above drift from .clang-format ($(clang-format --version));" \
        "./scripts/format.sh rewrites them" >&2
    exit 1
fi
