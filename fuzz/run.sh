#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs each one for a fixed
# number of executions:
#   fuzz/run.sh [long]   the long pass (the default)
#   fuzz/run.sh short    the short pass that scripts/test runs
# Exits non-zero when any target finds anything: a crash, a sanitizer report,
# a broken property, a leak or a hang. The input that showed it is saved in
# build/fuzz/findings/, the target's output in build/fuzz/logs/. The corpus
# each target grows stays in build/fuzz/corpus/ and is never committed; the
# hand-written seeds in fuzz/seeds/ start it. Needs scripts/setup and the
# JsonCpp tarball that scripts/build fetches.
set -uo pipefail

pass=${1:-long}
case $pass in
    short|long) ;;
    *) echo "usage: $0 [short|long]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/fuzz"

# target  short-pass runs  long-pass runs  longest input (bytes)
# The short pass stays within a minute or so on two cores; http_body is
# slow per input because its reads reach the megabyte cap.
targets=(
    "update_reply   100000  2000000  4096"
    "percent_decode 200000  4000000  1024"
    "version_order   80000  1500000   256"
    "query_building  80000  1500000  2048"
    "conf_values    300000  5000000   768"
    "http_body        3000    60000   512"
    "web_address    150000  3000000  1024"
)

cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null &&
    cmake --build "$out" >/dev/null ||
    { echo "fuzz: build failed (cmake --build $out shows why)" >&2; exit 1; }

mkdir -p "$out/findings" "$out/logs"
export UBSAN_OPTIONS=print_stacktrace=1
failed=()
printf '%-16s %12s  %s\n' target executions result
for row in "${targets[@]}"; do
    read -r name short long max_len <<<"$row"
    runs=$short
    seed=(-seed=1)  # the short pass repeats itself exactly on a fresh machine
    if [ "$pass" = long ]; then runs=$long; seed=(); fi
    # New inputs go to the first folder; the seeds are only read.
    inputs=("$out/corpus/$name")
    mkdir -p "${inputs[0]}"
    [ -d "$root/fuzz/seeds/$name" ] && inputs+=("$root/fuzz/seeds/$name")
    dict=()
    [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
    log="$out/logs/$name-$pass.log"
    "$out/fuzz_$name" -runs="$runs" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$out/findings/$name-" "${seed[@]}" "${dict[@]}" \
        "${inputs[@]}" >"$log" 2>&1
    status=$?
    executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ $status -eq 0 ]; then
        printf '%-16s %12s  clean\n' "$name" "${executed:-?}"
    else
        printf '%-16s %12s  FINDING (exit %d), log %s\n' "$name" "${executed:-?}" $status "$log"
        grep -E -m5 'property broken|runtime error|ERROR:|SUMMARY:|Test unit written' "$log" | sed 's/^/    /'
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: findings in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: $pass pass clean"
