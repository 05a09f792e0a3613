#!/usr/bin/env bash
# The layer check on scratch trees: a tree that keeps the order passes, and each wrong-way include fails
# with its file, line and text; the includes that must stay allowed do not fail.
# Usage: check-layers_test.sh <repository>
set -uo pipefail
repo=${1:?usage: check-layers_test.sh <repository>}
script="$repo/tools/check-layers.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

put() {  # put <tree> <file> <lines...>
    local tree=$1 file=$2
    shift 2
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$@" > "$tree/$file"
}

# A tree with one file per layer, each including the layer below it, and tests/bench/fuzz including the top.
base_tree() {
    local t=$1
    rm -rf "$t"
    put "$t" platform/Types.h '#pragma once'
    put "$t" controls/foundation/AdvObj.h '#pragma once' '#include "platform/Types.h"'
    put "$t" controls/dropdown/DropDown.h '#pragma once' '#include "controls/foundation/AdvObj.h"'
    put "$t" controls/grid/AdvGrid.h '#pragma once' '#include "controls/dropdown/DropDown.h"' \
        '#include "controls/grid_data/Sort.h"'
    put "$t" controls/grid_edit/Edit.h '#pragma once' '#include "controls/grid/AdvGrid.h"'
    put "$t" controls/grid_edit/Edit.cpp '#include "controls/grid_edit/Edit.h"' '#include "controls/grid_data/Sort.h"'
    put "$t" controls/grid_data/Sort.h '#pragma once' '#include "controls/grid/AdvGrid.h"' \
        '#include "controls/grid_edit/Edit.h"'
    put "$t" access/Table.h '#pragma once' '#include "controls/grid/AdvGrid.h"'
    put "$t" app/Main.h '#pragma once' '#include "access/Table.h"' '#include <QString>'
    put "$t" tests/app/Main_test.cpp '#include "app/Main.h"'
    put "$t" bench/Grid_bench.cpp '#include "app/Main.h"'
    put "$t" fuzz/reader/fuzz_reader.cpp '#include "app/Main.h"'
}

# expect <ok|fail> <file> <line...>: the base tree plus <file> holding two filler lines then <line...>.
# A failure must name <file>:3 and quote the include.
expect() {
    local want=$1 file=$2
    shift 2
    local t="$scratch/tree" out rc
    base_tree "$t"
    put "$t" "$file" '// filler' '' "$@"
    out=$(bash "$script" "$t" 2>&1)
    rc=$?
    if [ "$want" = ok ]; then
        if [ $rc -ne 0 ]; then
            echo "FAIL: expected $file with [$*] to pass, got rc=$rc:"
            echo "$out"
            failed=1
        fi
        return
    fi
    if [ $rc -eq 0 ]; then
        echo "FAIL: expected $file with [$*] to fail, but the check passed"
        failed=1
    elif ! grep -qF -- "$file:3: $1" <<< "$out"; then
        echo "FAIL: expected '$file:3: $1' in the report of rc=$rc, got:"
        echo "$out"
        failed=1
    fi
}

# The base tree alone.
base_tree "$scratch/tree"
if ! out=$(bash "$script" "$scratch/tree" 2>&1); then
    echo "FAIL: the ordered base tree did not pass:"
    echo "$out"
    failed=1
fi

# One step up from every layer.
expect fail platform/Bad.h '#include "controls/foundation/AdvObj.h"'
expect fail controls/foundation/Bad.cpp '#include "controls/dropdown/DropDown.h"'
expect fail controls/dropdown/Bad.h '#include "controls/grid_edit/Edit.h"'
expect fail controls/dropdown/Bad2.h '#include "controls/grid_data/Sort.h"'
expect fail controls/grid_data/Bad.cpp '#include "access/Table.h"'
expect fail controls/grid/Bad.cpp '#include "app/Main.h"'
expect fail access/Bad.cpp '#include "app/Main.h"'
# No layer may include test or benchmark code.
expect fail app/Bad.cpp '#include "tests/app/Main_test.cpp"'
expect fail controls/grid/Bad2.cpp '#include "bench/Grid_bench.cpp"'
# Spellings the compiler accepts: angle brackets, blanks around '#', a path relative to the file.
expect fail controls/foundation/Bad2.h '#include <controls/grid/AdvGrid.h>'
expect fail platform/Bad2.cpp '  #  include   "app/Main.h"'
expect fail controls/grid_edit/Bad.cpp '#include "../../app/Main.h"'
expect fail controls/dropdown/Bad3.h '#include "../grid/AdvGrid.h"'
expect fail platform/sub/Bad.h '#include "../../controls/foundation/AdvObj.h"'
# A folder under controls/ that has no place in the order fails even with a harmless include.
base_tree "$scratch/tree"
put "$scratch/tree" controls/newlib/Thing.h '#include "platform/Types.h"'
if out=$(bash "$script" "$scratch/tree" 2>&1) || ! grep -qF "controls/newlib/Thing.h: folder controls/newlib" <<< "$out"; then
    echo "FAIL: a file in controls/newlib was not reported:"
    echo "$out"
    failed=1
fi

# What stays allowed: downward and same-layer includes, a name beside the file, system headers, comments.
expect ok controls/grid/Good.cpp '#include "AdvGrid.h"'
expect ok controls/grid_edit/Good.cpp '#include "../grid_data/Sort.h"'
expect ok app/Good.cpp '#include "platform/Types.h"' '#include "controls/dropdown/DropDown.h"'
expect ok platform/Good.h '#include <QWidget>' '#include <vector>'
expect ok platform/Good2.h '// #include "app/Main.h" was here once'
expect ok tests/platform/Good_test.cpp '#include "controls/grid/AdvGrid.h"'

if [ $failed -ne 0 ]; then
    echo "check-layers test: FAILED"
    exit 1
fi
echo "check-layers test: ok"
