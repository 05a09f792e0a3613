#!/usr/bin/env bash
# Fails on any #include that reaches a higher layer. The link alone cannot prove the layering: header-only
# code links whatever it includes.
# Layers, lowest first: platform/, controls/foundation/, controls/dropdown/, the grid control
# (controls/grid/, controls/grid_edit/ and controls/grid_data/ are one layer), access/, app/.
# tests/, bench/ and fuzz/ may include anything; no layer may include them.
# Usage: tools/check-layers.sh [tree]   (default: the repository this script belongs to)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# Sets rank and name for a path relative to the tree; rank is empty outside the checked folders and
# "unknown" for a folder under controls/ that has no place in the order yet.
classify() {
    rank=""
    case "$1" in
        platform/*) rank=0 name="platform" ;;
        controls/foundation/*) rank=1 name="controls/foundation" ;;
        controls/dropdown/*) rank=2 name="controls/dropdown" ;;
        controls/grid/* | controls/grid_edit/* | controls/grid_data/*) rank=3 name="grid control" ;;
        controls/*) rank=unknown name="${1%/*}" ;;
        access/*) rank=4 name="access" ;;
        app/*) rank=5 name="app" ;;
        tests/* | bench/* | fuzz/*) rank=6 name="${1%%/*}" ;;
    esac
}

# Sets norm to the path with "." and ".." steps resolved.
normalise() {
    local IFS=/ part
    local -a out=()
    for part in $1; do
        case "$part" in
            "" | .) ;;
            ..) if [ ${#out[@]} -gt 0 ]; then unset 'out[${#out[@]}-1]'; fi ;;
            *) out+=("$part") ;;
        esac
    done
    norm="${out[*]}"
}

folders=()
for f in platform controls access app; do
    [ -d "$f" ] && folders+=("$f")
done
[ ${#folders[@]} -gt 0 ] || { echo "check-layers: no source folders under $root" >&2; exit 2; }

failures=0
while IFS= read -r file; do
    file=${file#./}
    classify "$file"
    if [ "$rank" = unknown ]; then
        echo "$file: folder $name has no place in the layer order (add it to tools/check-layers.sh)"
        failures=$((failures + 1))
        continue
    fi
    own=$rank
    own_name=$name
    lineno=0
    while IFS= read -r line || [ -n "$line" ]; do
        lineno=$((lineno + 1))
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
        delim=${BASH_REMATCH[1]}
        target=${BASH_REMATCH[2]}
        # A quoted include is looked up beside the including file first, then from the tree's top.
        resolved=""
        if [ "$delim" = '"' ]; then
            normalise "$(dirname "$file")/$target"
            [ -f "$norm" ] && resolved=$norm
        fi
        if [ -z "$resolved" ]; then
            normalise "$target"
            resolved=$norm
        fi
        classify "$resolved"
        [ -n "$rank" ] || continue
        if [ "$rank" = unknown ] || [ "$rank" -gt "$own" ]; then
            echo "$file:$lineno: $line    ($own_name includes $name)"
            failures=$((failures + 1))
        fi
    done < "$file"
done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) | sort)

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) against the layer order" >&2
    exit 1
fi
echo "check-layers: ok"
